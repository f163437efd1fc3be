// sdl_platform.h -- the windowed backend (SDL2); no SDL type leaves this folder
#pragma once

#include "platform/platform.h"

// Runs body (the game) on its own thread with the sdl backend installed, while this thread
// pumps events and presents the newest complete frame with vsync, so a 70 Hz game is never
// held to a 60 Hz display. Closing the window counts as Escape. Returns body's exit code;
// without a display, or when SDL refuses the window or fails later, it prints one line
// "prog: ..." on stderr and returns 1.
int runWithSdl(const char* prog, int (*body)());
