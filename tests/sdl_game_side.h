// sdl_game_side.h -- the game's side of a windowed-backend test: frames until Escape arrives
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "display/page.h"
#include "platform/platform.h"

// In graphics mode with handler in the keyboard vector, waits retraces (counting them in
// retraces) until escapeSeen is set or maxFrames have passed, while desktop runs on a thread of
// its own; 0 when Escape came, 2 when it never did.
template <class Desktop>
int framesUntilEscape(void (*handler)(uint8_t), const std::atomic<bool>& escapeSeen,
                      std::atomic<long>& retraces, int maxFrames, Desktop desktop) {
    platform().setVideoMode(VIDEO_320X200X256);
    platform().setKeyboardVector(handler);
    std::thread events(desktop);
    for (int frame = 0; frame < maxFrames && !escapeSeen.load(); ++frame) {
        waitRetrace();
        ++retraces;
    }
    events.join();
    platform().setKeyboardVector(nullptr);
    platform().setVideoMode(VIDEO_TEXT);
    return escapeSeen.load() ? 0 : 2;
}
