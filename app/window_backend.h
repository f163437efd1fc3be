// window_backend.h -- the windowed game's backend, SDL's on Linux and Win32's on Windows
// (window_backend.cpp, window_backend_win32.cpp)
#pragma once

#include <functional>

#include "host/window_choices.h"
#include "host/window_setup.h"

// What the program does first: on Windows a GUI program writes its lines (--help, errors) to
// the console it was started from.
void startWindowedProgram();
// The window's icon: zarko.png beside the data files, or the program's own.
void loadWindowIcon(WindowSetup& options);
// Runs the game in a window (runWithSdl, runWithWin32).
int runInWindow(const char* prog, const std::function<int()>& body, const WindowSetup& options,
                WindowChoices* chosen);
