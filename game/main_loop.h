// main_loop.h -- the game's only loop: one complete picture per retrace
#pragma once

#include <cstdint>
#include <string>

// The loop's own state, zero when runGame starts; readable by the simulator.
struct MainLoopState {
    int16_t quitRequested; // -1 once Escape has been seen
    int16_t framesCounted; // frames since fpsShown was last updated
    int16_t fpsShown;      // the number after "Fps:"
    int32_t fpsMark;       // whole seconds of the last update
};

extern MainLoopState mainLoop;

// Installs the keyboard, runs frames until the frame in which Escape was seen, removes it.
void runGame();
// The text of the status line for a value: "Fps:", a sign character, the number.
std::string statusLineText(int16_t fpsShown);
