// focus.h -- whether the window is minimised or without focus, or the player has paused it: the
// main thread shuts the game's gate (host/pause_gate.h) while any holds
#pragma once

#include <cstdint>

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
