// sdl_platform.h -- the windowed backend (SDL2); no SDL type leaves this folder
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/window_choices.h"
#include "host/window_setup.h"
#include "platform/platform.h"

// Runs body (the game) with the sdl backend installed. Without a renderer (frames go through the
// window surface) body runs on this thread, which reads the events at each tick and shows each
// frame as the page is copied; with one, body runs on a thread of its own while this one pumps
// events and presents the newest complete frame as the pacing mode says, so a 70 Hz game is
// never held to a 60 Hz display. Keyboard bytes reach the game's keyboard vector on the game's
// thread, at the tick after each copy of the page to the display and at the end of its retrace
// wait (copy_first_retrace.h), in the order the keys arrived (see key_queue.h). Closing the
// window counts as Escape; while the window is hidden, minimised, without focus or paused the
// game waits in its retrace wait. Returns body's exit code; without a display, or when SDL
// refuses the window or fails later, it prints one line "prog: ..." on stderr and returns 1.
// When the window opened, chosen (if given) receives the window's choices as the game ended.
int runWithSdl(const char* prog, const std::function<int()>& body, const WindowSetup& options = {},
               WindowChoices* chosen = nullptr);
