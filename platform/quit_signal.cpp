// quit_signal.cpp -- the quit request the handlers record, for the retrace wait to act on
#include "platform/quit_signal.h"

#include <atomic>

static std::atomic<int> received{0};

void recordQuitSignal(int signal) {
    received.store(signal, std::memory_order_relaxed);
}

int pendingQuitSignal() {
    return received.load(std::memory_order_relaxed);
}

void checkQuitSignal() {
    if (int sig = pendingQuitSignal()) throw QuitSignal{sig};
}
