// web_platform.h -- the backend in a browser page (emscripten); no emscripten type leaves this
// folder
#pragma once

#include <functional>

#include "host/bindings.h"

// Runs body (the game) with the page's backend installed: the page's canvas shows each frame
// after its retrace, keys (through bindings), gamepads and the touch controls reach the keyboard
// vector as set-1 bytes, the retrace is 70.086 Hz on the page's clock (the game sleeps between
// frames, so the browser keeps running). The game waits while the page is hidden, paused
// (Pause, P, a pad's Back, the touch controls' pause) or holds it (its settings panel open).
// Returns body's exit code.
int runInPage(const std::function<int()>& body, const Bindings& bindings);
// The player changed the bindings while the game runs: every key held is let go, and the new
// bindings hold from the next press. Nothing without a game running.
void rebindPage(const Bindings& bindings);
