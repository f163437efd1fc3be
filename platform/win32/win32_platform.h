// win32_platform.h -- the windowed backend on Win32; no Windows type leaves this folder
#pragma once

#include <functional>

#include "host/window_choices.h"
#include "host/window_setup.h"

// Runs body (the game) in a window on this thread: each retrace wait shows the page through the
// host's scaling (an 8-bit DIB stretched with StretchDIBits), takes the window's messages and
// sleeps on a high-resolution waitable timer until the next retrace (in the display pacing mode,
// on a composed desktop, until the next composition: win32_pacing.h). Key bytes reach the game's
// keyboard vector at the end of its retrace wait, in the order the keys arrived. Closing the
// window counts as Escape; while the window is minimised, without focus or paused the game
// waits in its retrace wait. Returns body's exit code; when the window cannot be made it prints
// one line "prog: ..." on stderr and returns 1. chosen (if given) receives the window's choices
// as the game ended. --stats ends with the x87 control word the game's thread had after each
// frame's calls into Windows, or the first frame that found another.
int runWithWin32(const char* prog, const std::function<int()>& body,
                 const WindowSetup& options = {}, WindowChoices* chosen = nullptr);
