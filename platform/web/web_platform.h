// web_platform.h -- the backend in a browser page (emscripten); no emscripten type leaves this
// folder
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "host/bindings.h"
#include "host/player_settings.h"

// Runs body (the game) with the page's backend installed: the page's canvas shows each frame
// after its retrace, keys (through bindings), gamepads and the touch controls reach the keyboard
// vector as set-1 bytes, the retrace is 70.086 Hz on the page's clock (the game sleeps between
// frames, so the browser keeps running), stretched for a slowed game. The picture is drawn in
// the settings' look (F9 changes it). The game waits while the page is hidden, paused (Pause,
// P, a pad's Back, the touch controls' pause) or holds it (its settings panel open). heldKeys,
// when given, is a replayed demo's held controls (HeldKeys::bits), shown in its key row.
// Returns body's exit code.
int runInPage(const std::function<int()>& body, const Settings& settings,
              const std::atomic<uint8_t>* heldKeys = nullptr);
// The player changed the bindings while the game runs: every key held is let go, and the new
// bindings hold from the next press. Nothing without a game running.
void rebindPage(const Bindings& bindings);
