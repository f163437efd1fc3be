// focus.h -- the game waits while its window is minimised or without focus, or while the player
// has paused it
//
// The main thread follows the window's events and opens or shuts the gate; the game thread
// passes the gate before each retrace wait. While it waits nothing in the game moves and no
// frame is published; afterwards the retrace clock lands on its next tick, so the game goes on
// where it stopped with no burst of frames to catch up.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

struct AwayState {
    bool focused = true; // until the window system says otherwise: a window manager that never
                         // hands out focus must not hold the game forever
    bool minimised = false;
    bool paused = false; // the pause action; the presenter shows "PAUSED" while it holds

    // Follows one SDL_WINDOWEVENT_* event.
    void onWindowEvent(uint8_t event);
    // A key came to the window: it has the keyboard, whether or not focus was announced.
    void onKeyPress() { focused = true; }
    bool away() const { return minimised || !focused; }
    // The game waits at its gate: away, or paused.
    bool holdsGame() const { return away() || paused; }
};

struct PauseGate {
    // Main thread: shut (the game waits) or open.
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
