// pause_gate.cpp -- shutting and opening the game's gate
#include "host/pause_gate.h"

void PauseGate::setShut(bool shut) {
    {
        std::lock_guard g(lock);
        if (isShut == shut) return;
        isShut = shut;
    }
    if (!shut) opened.notify_all();
}

bool PauseGate::shut() const {
    std::lock_guard g(lock);
    return isShut;
}
