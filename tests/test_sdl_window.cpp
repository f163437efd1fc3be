// test_sdl_window.cpp -- the sdl backend under the dummy video driver: picture, keys, ways out
#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/page.h"
#include "input/keyboard.h"
#include "output/leave.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window.h"

namespace {
// Runs each test under the given video driver and puts the environment back afterwards.
struct VideoDriver {
    std::string saved;
    bool had;
    explicit VideoDriver(const char* name) {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        had = old != nullptr;
        if (had) saved = old;
        setenv("SDL_VIDEODRIVER", name, 1);
    }
    ~VideoDriver() {
        if (had)
            setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
};

void pushEvent(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
}

SDL_Event keyEvent(uint32_t type, SDL_Scancode sc, uint16_t mod = KMOD_NONE, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
}

uint8_t testPage[PAGE_BYTES];

// The game's order: input, retrace, copy, and leave after the frame that saw Escape.
struct ClosingRun {
    long frames = 0;
    long closedAt = 0;
} closing;

int closingGame() {
    return runGuarded("test", [] {
        platform().setVideoMode(VIDEO_320X200X256);
        installKeyboard();
        for (;;) {
            bool quit = keyDown(SCAN_ESC) != 0;
            waitRetrace();
            copyPage(platform().displayMemory(), testPage);
            if (++closing.frames == 3) {
                closing.closedAt = closing.frames;
                SDL_Event e{};
                e.type = SDL_QUIT;
                pushEvent(e);
            }
            if (quit || closing.frames > 700) break;
        }
        removeKeyboard();
        platform().setVideoMode(VIDEO_TEXT);
    });
}

std::mutex recordLock;
std::vector<int> recorded;
std::thread::id gameThread;
bool allOnGameThread = true;
void recordByte(uint8_t b) {
    std::lock_guard g(recordLock);
    recorded.push_back(b);
    allOnGameThread = allOnGameThread && std::this_thread::get_id() == gameThread;
}
size_t recordedCount() {
    std::lock_guard g(recordLock);
    return recorded.size();
}

size_t deliveredBeforeWait = 0;
int typingGame() {
    gameThread = std::this_thread::get_id();
    Platform& p = platform();
    p.setVideoMode(VIDEO_320X200X256);
    p.setKeyboardVector(recordByte);
    pushEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP));
    pushEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP, KMOD_NONE, 1));
    pushEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11));
    pushEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_F11));
    pushEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT));
    pushEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    pushEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT));
    pushEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_LALT));
    pushEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    pushEvent(focus);
    pushEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; // the game waits until then
    pushEvent(focus);
    pushEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    // Nothing reaches the handler between retrace waits, however long the frame takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    deliveredBeforeWait = recordedCount();
    // Escape's make is the last byte; the rest arrive before it.
    for (int frame = 0; frame < 700; ++frame) {
        waitRetrace();
        std::lock_guard g(recordLock);
        if (!recorded.empty() && recorded.back() == 0x01) break;
    }
    p.setKeyboardVector(nullptr);
    p.setVideoMode(VIDEO_TEXT);
    return 0;
}

bool bodyRan = false;
int markingGame() {
    bodyRan = true;
    return 0;
}

int interruptedGame() {
    return runGuarded("test", [] {
        installKeyboard();
        std::raise(SIGINT);
        for (;;) waitRetrace();
    });
}

// The colour at (x, y) of what the window last showed through its surface, as 0xRRGGBB.
uint32_t shownAt(GameWindow& w, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(w.window);
    uint32_t v = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                    ptrdiff_t(y) * s->pitch + x * 4);
    uint8_t r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}
} // namespace

TEST(SdlWindow, WithoutAGpuThePictureGoesThroughTheSurfaceInItsRectangleWithBlackBars) {
    VideoDriver dummy("dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        GameWindow w;
        ASSERT_TRUE(w.open("test", 960, 720, true)) << w.error;
        ASSERT_TRUE(w.throughSurface()); // the dummy driver renders in software
        PublishedFrame f;
        f.rgb[1 * 3] = 63;                       // colour 1: red
        f.rgb[2 * 3 + 1] = 32;                   // colour 2: green 130
        f.rgb[3 * 3] = 1, f.rgb[3 * 3 + 2] = 62; // colour 3: 4, 0, 251
        f.pixels.fill(2);
        for (int y = 0; y < 200; ++y) f.pixels[size_t(y) * 320] = 1;
        for (int x = 0; x < 320; ++x) f.pixels[199 * 320 + size_t(x)] = 3;
        f.dacGeneration = 7;
        ASSERT_TRUE(w.present(f, true, {})) << w.error;
        // 960 x 720: three window pixels per picture column, 3.6 per row.
        EXPECT_EQ(shownAt(w, 1, 360), 0xFF0000u);
        EXPECT_EQ(shownAt(w, 3, 360), 0x008200u);
        EXPECT_EQ(shownAt(w, 959, 0), 0x008200u);
        EXPECT_EQ(shownAt(w, 480, 719), 0x0400FBu);
        EXPECT_EQ(shownAt(w, 480, 715), 0x008200u);
        // The next frame under the same registers: its changed row shows, the rest stands.
        for (int x = 0; x < 320; ++x) f.pixels[50 * 320 + size_t(x)] = 3;
        f.pixels[199 * 320 + 5] = 1;
        ASSERT_TRUE(w.present(f, true, {})) << w.error;
        struct Shown {
            int x, y;
            uint32_t rgb;
        } rows[] = {{480, 179, 0x008200u}, {480, 180, 0x0400FBu}, {480, 183, 0x0400FBu},
                    {480, 184, 0x008200u}, {16, 719, 0xFF0000u},  {1, 180, 0x0400FBu},
                    {1, 360, 0xFF0000u}};
        for (const Shown& r : rows) EXPECT_EQ(shownAt(w, r.x, r.y), r.rgb) << r.x << ", " << r.y;

        // New registers under a new generation show; a wider window gets bars left and right,
        // and a note goes over the picture's top left corner at the picture's pixel size.
        f.rgb[2 * 3 + 1] = 63;
        f.dacGeneration = 8;
        SDL_SetWindowSize(w.window, 1000, 600);
        SDL_PumpEvents();
        w.exposed();
        NoteImage dot{2, 1, {255, 255, 255, 255, 0, 0, 0, 0}};
        ASSERT_TRUE(w.present(f, true, {{&dot, 1, 255}, {}})) << w.error;
        EXPECT_EQ(shownAt(w, 50, 300), 0x000000u);  // the bar
        EXPECT_EQ(shownAt(w, 101, 300), 0xFF0000u); // picture from x 100, 800 wide
        EXPECT_EQ(shownAt(w, 500, 300), 0x00FF00u);
        EXPECT_EQ(shownAt(w, 899, 300), 0x00FF00u);
        EXPECT_EQ(shownAt(w, 900, 300), 0x000000u);
        // Two picture pixels per note pixel across and three down, four of them in from the
        // corner: the white one, then the see-through one.
        EXPECT_EQ(shownAt(w, 100 + 8, 12), 0xFFFFFFu);
        EXPECT_EQ(shownAt(w, 100 + 9, 14), 0xFFFFFFu);
        EXPECT_EQ(shownAt(w, 100 + 10, 12), 0x00FF00u);
    }
    SDL_Quit();
}

TEST(SdlBackend, ClosingTheWindowEndsTheGameWithExitCodeZero) {
    VideoDriver dummy("dummy");
    closing = {};
    EXPECT_EQ(runWithSdl("test", closingGame), 0);
    // The close arrived during frame 3's wait; the frame that then saw Escape was shown last.
    EXPECT_GT(closing.frames, closing.closedAt);
    EXPECT_LE(closing.frames, closing.closedAt + 10);
    EXPECT_FALSE(keyboardInstalled());
    EXPECT_FALSE(platformInstalled());
}

TEST(SdlBackend, KeyEventsReachTheHandlerAsKeyboardBytesInTheRetraceWait) {
    VideoDriver dummy("dummy");
    recorded.clear();
    EXPECT_EQ(runWithSdl("test", typingGame), 0);
    EXPECT_EQ(deliveredBeforeWait, 0u);
    EXPECT_TRUE(allOnGameThread);
    // Up, its repeat, Alt's make and break, Space, then focus loss lets go of Space and Up; F11,
    // Alt+Enter and the late release of Space send nothing.
    EXPECT_EQ(recorded,
              (std::vector<int>{0xE0, 0x48, 0xE0, 0x48, 0x38, 0xB8, 0x39, 0xB9, 0xE0, 0xC8, 0x01}));
    EXPECT_EQ(recordedCount(), 11u);
}

TEST(SdlBackend, WithoutADisplayOneLineAndExitCodeOne) {
    VideoDriver none("no-such-driver");
    bodyRan = false;
    testing::internal::CaptureStderr();
    int rc = runWithSdl("zarko", markingGame);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(bodyRan);
    EXPECT_EQ(err.rfind("zarko: cannot open a window", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

TEST(SdlBackendDeathTest, SigintLeavesThroughTheCleanWayOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            int rc = runWithSdl("test", interruptedGame);
            std::exit(keyboardInstalled() ? 99 : rc);
        },
        testing::ExitedWithCode(128 + SIGINT), "");
}
