// test_sdl_focus.cpp -- the game waits while its window is minimised or unfocused
#include <SDL.h>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "display/page.h"
#include "platform/sdl/focus.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/dummy_video.h"
#include "tests/sdl_game_side.h"

namespace {
constexpr uint8_t LOST = SDL_WINDOWEVENT_FOCUS_LOST, GAINED = SDL_WINDOWEVENT_FOCUS_GAINED,
                  MINIMISED = SDL_WINDOWEVENT_MINIMIZED, RESTORED = SDL_WINDOWEVENT_RESTORED,
                  MAXIMISED = SDL_WINDOWEVENT_MAXIMIZED, MOVED = SDL_WINDOWEVENT_MOVED;

void pushWindowEvent(uint8_t event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void pushKey(SDL_Scancode sc) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
}
} // namespace

TEST(SdlFocus, AwayWhileMinimisedOrWithoutFocus) {
    struct Case {
        std::vector<uint8_t> events;
        bool away;
    } cases[] = {
        {{}, false}, // focus is assumed until the window system takes it
        {{LOST}, true},
        {{LOST, GAINED}, false},
        {{MINIMISED}, true},
        {{MINIMISED, GAINED}, true}, // focus back on a minimised window: still away
        {{MINIMISED, LOST, RESTORED}, true},
        {{MINIMISED, LOST, RESTORED, GAINED}, false},
        {{MINIMISED, MAXIMISED}, false},
        {{LOST, MOVED}, true},
    };
    for (const Case& c : cases) {
        AwayState s;
        for (uint8_t e : c.events) s.onWindowEvent(e);
        EXPECT_EQ(s.away(), c.away)
            << ::testing::PrintToString(std::vector<int>(c.events.begin(), c.events.end()));
    }
}

namespace {
std::atomic<long> retraces{0};
std::atomic<long> whileAwayFirst{-1}, whileAwayLast{-1};
std::atomic<bool> escapeSeen{false};

void watchEscape(uint8_t b) {
    if (b == 0x01) escapeSeen = true;
}

// The focus goes while the game runs; the count of retraces is read twice while it is away,
// then the focus comes back with Escape.
void awayAndBack() {
    while (retraces.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pushWindowEvent(LOST);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    whileAwayFirst = retraces.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    whileAwayLast = retraces.load();
    pushWindowEvent(GAINED);
    pushKey(SDL_SCANCODE_ESCAPE);
}

int gameLeftAlone() {
    return framesUntilEscape(watchEscape, escapeSeen, retraces, 2000, awayAndBack);
}

int gameClosedWhileMinimised() {
    platform().setVideoMode(VIDEO_320X200X256);
    platform().setKeyboardVector(watchEscape);
    pushWindowEvent(MINIMISED);
    std::thread desktop([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    });
    while (!escapeSeen.load()) waitRetrace();
    desktop.join();
    platform().setKeyboardVector(nullptr);
    platform().setVideoMode(VIDEO_TEXT);
    return 0;
}
} // namespace

TEST(SdlFocus, TheGameWaitsWhileAwayAndGoesOnWhenBack) {
    DummyVideo dummy;
    retraces = 0;
    escapeSeen = false;
    EXPECT_EQ(runWithSdl("test", gameLeftAlone), 0);
    ASSERT_GE(whileAwayFirst.load(), 0);
    // 150 ms is ten retraces; while away at most the one under way returned.
    EXPECT_LE(whileAwayLast.load() - whileAwayFirst.load(), 1);
    EXPECT_GT(retraces.load(), whileAwayLast.load());
}

TEST(SdlFocus, ClosingAMinimisedWindowStillEndsTheGame) {
    DummyVideo dummy;
    escapeSeen = false;
    EXPECT_EQ(runWithSdl("test", gameClosedWhileMinimised), 0);
    EXPECT_TRUE(escapeSeen.load());
}
