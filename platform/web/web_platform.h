// web_platform.h -- the backend in a browser page (emscripten); no emscripten type leaves this
// folder
#pragma once

// Runs body (the game) with the page's backend installed: the page's canvas shows each frame
// after its retrace, keys and gamepads reach the keyboard vector as set-1 bytes, the retrace is
// 70.086 Hz on the page's clock (the game sleeps between frames, so the browser keeps running).
// The game waits while the page is hidden or paused (Pause, P, a pad's Back). Returns body's
// exit code.
int runInPage(int (*body)());
