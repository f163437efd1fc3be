// sdl_platform.h -- the windowed backend (SDL2); no SDL type leaves this folder
#pragma once

#include <memory>

#include "platform/platform.h"

// Runs body (the game) on its own thread with the sdl backend installed, while this thread
// pumps events and presents frames. Returns the program's exit code; without a display it
// prints one line and returns 1.
int runWithSdl(const char* prog, int (*body)());
