// test_sdl_controls.cpp -- remapped keys, fire toggle and pause through the windowed backend
#include <SDL.h>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/page.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/dummy_video.h"
#include "tests/sdl_game_side.h"

namespace {
void pushKey(bool down, SDL_Scancode sc, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

std::mutex lock;
std::vector<int> received;
std::atomic<bool> escapeSeen{false};
std::atomic<long> retraces{0};

void record(uint8_t b) {
    std::lock_guard g(lock);
    received.push_back(b);
    if (b == 0x01) escapeSeen = true;
}

// The game's side: frames until Escape arrives, while events do something on the side.
template <class Events> int playUntilEscape(Events events) {
    return framesUntilEscape(record, escapeSeen, retraces, 5000, events);
}

void reset() {
    received.clear();
    escapeSeen = false;
    retraces = 0;
}

void waitFrames(long n) {
    long until = retraces.load() + n;
    while (retraces.load() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::atomic<long> pausedFirst{-1}, pausedLast{-1};
std::atomic<bool> pausedNoteDrawn{false};

// The presenter draws "PAUSED" once the pause has shut the game's gate.
NoteImage drawNote(const std::string& text) {
    if (text == NoteBoard::PAUSED_TEXT) pausedNoteDrawn = true;
    return {1, 1, {0, 0, 0, 0}};
}

// P pauses; the frames are counted twice while paused; then either P goes on and Escape
// ends, or Escape alone ends the pause and the game.
template <bool UNPAUSE_FIRST> void pauseAndEnd() {
    waitFrames(3);
    pushKey(true, SDL_SCANCODE_P);
    pushKey(false, SDL_SCANCODE_P);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pausedNoteDrawn.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!pausedNoteDrawn.load()) return pushKey(true, SDL_SCANCODE_ESCAPE);
    pausedFirst = retraces.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    pausedLast = retraces.load();
    if (UNPAUSE_FIRST) {
        pushKey(true, SDL_SCANCODE_PAUSE);
        waitFrames(3);
    }
    pushKey(true, SDL_SCANCODE_ESCAPE);
}
void remapEvents() {
    waitFrames(2);
    pushKey(true, SDL_SCANCODE_LCTRL);  // fire on: Space's make
    pushKey(false, SDL_SCANCODE_LCTRL); // still on
    pushKey(true, SDL_SCANCODE_W);      // Up's make
    pushKey(true, SDL_SCANCODE_S, KMOD_LSHIFT);
    pushKey(false, SDL_SCANCODE_S);
    pushKey(true, SDL_SCANCODE_ESCAPE); // silent: quit is bound to Q alone
    pushKey(false, SDL_SCANCODE_ESCAPE);
    pushKey(true, SDL_SCANCODE_F10);   // no longer the scaling: its own byte
    pushKey(true, SDL_SCANCODE_LCTRL); // fire off: Space's break
    pushKey(false, SDL_SCANCODE_W);
    pushKey(true, SDL_SCANCODE_Q); // Escape's make
}

int remapGame() {
    return playUntilEscape(remapEvents);
}
} // namespace

TEST(SdlControls, RemappedKeysAndTheFireToggleReachTheHandlerAsTheGamesBytes) {
    DummyVideo dummy;
    reset();
    WindowSetup setup;
    setup.settings.controls.fire = FIRE_TOGGLE;
    setup.settings.controls.keys[ACTION_FIRE] = {{SDL_SCANCODE_LCTRL, 0}};
    setup.settings.controls.keys[ACTION_UP] = {{SDL_SCANCODE_W, 0}};
    setup.settings.controls.keys[ACTION_SCALE] = {{SDL_SCANCODE_S, CHORD_SHIFT}};
    setup.settings.controls.keys[ACTION_QUIT] = {{SDL_SCANCODE_Q, 0}};
    setup.settings.window.scaling = SCALING_WHOLE;
    WindowChoices ended;
    EXPECT_EQ(runWithSdl("test", remapGame, setup, &ended), 0);
    EXPECT_EQ(received, (std::vector<int>{0x39, 0xE0, 0x48, 0x44, 0xB9, 0xE0, 0xC8, 0x01}));
    // Shift+S stepped the scaling on from the whole multiples; the rest stands as handed in.
    EXPECT_EQ(ended, (WindowChoices{false, 960, 720, SCALING_STRETCH}));
}

TEST(SdlControls, PauseStopsTheFramesUntilPressedAgainAndQuittingEndsIt) {
    DummyVideo dummy;
    for (bool unpauseFirst : {true, false}) {
        SCOPED_TRACE(unpauseFirst ? "Pause again, then Escape" : "Escape while paused");
        reset();
        pausedFirst = pausedLast = -1;
        pausedNoteDrawn = false;
        auto game = unpauseFirst ? [] { return playUntilEscape(pauseAndEnd<true>); }
                                 : [] { return playUntilEscape(pauseAndEnd<false>); };
        WindowSetup setup;
        setup.drawNote = drawNote;
        EXPECT_EQ(runWithSdl("test", game, setup), 0);
        ASSERT_GE(pausedFirst.load(), 0);
        // 150 ms is ten retraces; while paused at most the one under way returned.
        EXPECT_LE(pausedLast.load() - pausedFirst.load(), 1);
        EXPECT_GT(retraces.load(), pausedLast.load());
        // P and Pause are the pause action's: the game never heard them.
        EXPECT_EQ(received, std::vector<int>{0x01});
    }
}

namespace {
std::atomic<int> shotsWritten{0};
std::string countShot(std::FILE*, const uint8_t*, int, int, const std::array<uint8_t, 768>&) {
    shotsWritten.fetch_add(1);
    return "";
}

// A virtual controller (SDL's own, mapped button for button) presses each window action's
// default button, then Start.
void padEvents() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!pad) return pushKey(true, SDL_SCANCODE_ESCAPE);
    waitFrames(10); // the presenter opens the controller as it comes
    auto press = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        waitFrames(3);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        waitFrames(3);
    };
    press(SDL_CONTROLLER_BUTTON_Y);
    for (int i = 0; i < 700 && shotsWritten.load() < 2; ++i) waitFrames(1);
    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    press(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    // Held until the game has seen its Escape: the game's frames end with it.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!escapeSeen.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}
} // namespace

TEST(SdlControls, APadAloneReachesTheScreenshotScalingFullscreenAndTheLook) {
    DummyVideo dummy;
    reset();
    shotsWritten = 0;
    // The dummy driver's window never has the keyboard, and SDL drops a pad's events then.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WindowSetup setup;
    setup.writePng = countShot;
    std::string folder = (std::filesystem::temp_directory_path() / "zarko-pad-XXXXXX").string();
    setup.screenshotFolder = mkdtemp(folder.data());
    WindowChoices ended;
    testing::internal::CaptureStdout();
    EXPECT_EQ(runWithSdl(
                  "test", [] { return playUntilEscape(padEvents); }, setup, &ended),
              0);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    std::string said = testing::internal::GetCapturedStdout();
    std::filesystem::remove_all(setup.screenshotFolder);
    EXPECT_NE(said.find("/zarko-0001.png and "), std::string::npos) << said;
    EXPECT_EQ(shotsWritten.load(), 2);
    WindowChoices want;
    want.fullscreen = true;
    want.scaling = SCALING_WHOLE;
    want.look = LOOK_CRT;
    EXPECT_EQ(ended, want);
    // The window's buttons send the game nothing; Start is Escape.
    EXPECT_EQ(received, (std::vector<int>{0x01}));
}
