// pause_gate.h -- the gate the game's thread waits at while the player is away or has paused
//
// The thread that follows the window's events opens or shuts the gate; the game thread passes
// the gate before each retrace wait. While it waits nothing in the game moves and no frame is
// published; afterwards the retrace clock lands on its next tick, so the game goes on where it
// stopped with no burst of frames to catch up.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

struct PauseGate {
    // Event thread: shut (the game waits) or open.
    void setShut(bool shut);
    bool shut() const;

    // Game thread: returns at once while the gate is open; otherwise waits until it opens,
    // calling check every slice so a quit signal or a failed window still gets out (check may
    // throw).
    template <class Check> void pass(Check&& check) {
        std::unique_lock l(lock);
        while (isShut) {
            opened.wait_for(l, SLICE);
            l.unlock();
            check();
            l.lock();
        }
    }

  private:
    static constexpr std::chrono::milliseconds SLICE{50};
    mutable std::mutex lock;
    std::condition_variable opened;
    bool isShut = false;
};
