// test_sdl_desktop.cpp -- the windowed game on an X server of its own, handled as a desktop and a
// player would: unmapped and mapped again, fullscreen twice, a burst of fullscreen presses
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "tests/x_server.h"

// After GoogleTest: Xlib's macros (None, Bool, Status) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {
constexpr int SCREEN_W = 1024, SCREEN_H = 768;

Window findNamed(Display* d, Window w, const char* name) {
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
        bool match = std::strcmp(title, name) == 0;
        XFree(title);
        if (match) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) found = findNamed(d, children[i], name);
    if (children) XFree(children);
    return found;
}

// The game's windows come and go while the test looks (SDL remakes a window for its renderer):
// a request about one that went away fails, and the caller looks again, instead of Xlib's own
// handler ending the test process.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// Polls until done() or the time is up; false on time up.
bool within(milliseconds limit, const std::function<bool()>& done) {
    auto end = steady_clock::now() + limit;
    while (steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return done();
}

struct Desktop {
    Display* d = nullptr;
    Window w = 0;

    // The game's window as it stands now; 0 while there is none.
    Window find() { return w = findNamed(d, DefaultRootWindow(d), "zarko"); }
    XWindowAttributes attributes() const {
        XWindowAttributes a{};
        if (!w || !XGetWindowAttributes(d, w, &a)) a.map_state = IsUnmapped;
        return a;
    }
    bool viewable() const { return attributes().map_state == IsViewable; }
    // A checksum of what the window shows.
    uint64_t picture() const {
        XWindowAttributes a = attributes();
        if (a.map_state != IsViewable) return 0;
        XImage* img =
            XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (!img) return 0;
        uint64_t sum = 0;
        for (int y = 0; y < img->height; y += 3)
            for (int x = 0; x < img->width; x += 3) sum = sum * 31 + XGetPixel(img, x, y);
        XDestroyImage(img);
        return sum;
    }
    void key(KeySym k, bool down) const {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, k), down, CurrentTime);
        XFlush(d);
    }
    void tap(KeySym k) const {
        key(k, true);
        key(k, false);
    }
    void hold(KeySym k) const {
        key(k, true);
        std::this_thread::sleep_for(milliseconds(150));
        key(k, false);
    }
    bool sized(int width, int height) const {
        XWindowAttributes a = attributes();
        return a.map_state == IsViewable && a.width == width && a.height == height;
    }
    // The picture changes twice within limit: the game draws into the window, not just its
    // first frame.
    bool movesWithin(milliseconds limit) {
        auto end = steady_clock::now() + limit;
        uint64_t last = picture();
        for (int changes = 0; changes < 2;) {
            if (steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(milliseconds(10));
            uint64_t now = picture();
            if (now != last && now != 0) ++changes;
            last = now;
        }
        return true;
    }
};

pid_t startGame(const std::string& display, const fs::path& config) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(ZARKO_BUILD_DIR "/data") != 0) _exit(120);
        int none = ::open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1); // the player's settings stay untouched
        unsetenv("ZARKO_DATA");
        // Under the sanitizers: the X and D-Bus libraries SDL loads for a real display keep
        // allocations to the end; the game's own are checked under the dummy driver.
        std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
        alarm(120);
        execl(ZARKO_BUILD_DIR "/zarko", "zarko", static_cast<char*>(nullptr));
        _exit(121);
    }
    return pid;
}

// What the test started, ended and removed however the test leaves.
struct Started {
    pid_t server = -1, game = -1;
    Display* display = nullptr;
    std::string folder;
    ~Started() {
        if (display) XCloseDisplay(display);
        if (game > 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        if (!folder.empty()) fs::remove_all(folder);
    }
    // The game's wait status once it has ended within limit; -1 if it has not.
    int gameEndedWithin(milliseconds limit) {
        int status = 0;
        if (!within(limit, [&] { return waitpid(game, &status, WNOHANG) == game; })) return -1;
        game = -1;
        return status;
    }
};
} // namespace

TEST(SdlDesktop, UnmappedMappedFullscreenTwiceAndABurstOfFullscreenPressesThenEscape) {
    if (!fs::exists(ZARKO_BUILD_DIR "/zarko")) GTEST_SKIP() << "no windowed game in this build";
    Started started;
    std::string display;
    std::string screen = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24";
    started.server = startXServer(display, screen.c_str());
    if (started.server < 0) GTEST_SKIP() << "no Xvfb to play on";
    std::string tmpl = (fs::temp_directory_path() / "zarko-desktop-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    started.folder = tmpl;
    started.game = startGame(display, tmpl);
    Desktop x;
    x.d = started.display = XOpenDisplay(display.c_str());
    ASSERT_NE(x.d, nullptr) << display;
    XSetErrorHandler(ignoreError);
    // Under load the game may take long to start: every wait below is for its condition, with
    // a bound far above what it takes.
    ASSERT_TRUE(within(seconds(60), [&] { return x.find() && x.viewable(); }));
    ASSERT_TRUE(x.movesWithin(seconds(30)));
    // Without a window manager the keys go to the window under the pointer.
    XTestFakeMotionEvent(x.d, -1, SCREEN_W / 2, SCREEN_H / 2, CurrentTime);
    XSync(x.d, False);

    // Unmapped from outside, the window stays unmapped: the game never shows it by itself.
    XUnmapWindow(x.d, x.w);
    XFlush(x.d);
    std::this_thread::sleep_for(milliseconds(700));
    EXPECT_FALSE(x.viewable());
    // Mapped again, the picture moves.
    XMapWindow(x.d, x.w);
    XFlush(x.d);
    ASSERT_TRUE(within(seconds(30), [&] { return x.viewable(); }));
    EXPECT_TRUE(x.movesWithin(seconds(30)));

    // Without a window manager fullscreen covers the screen, and comes back to the window.
    x.tap(XK_F11);
    EXPECT_TRUE(within(seconds(30), [&] { return x.find() && x.sized(SCREEN_W, SCREEN_H); }))
        << x.attributes().width << "x" << x.attributes().height;
    x.tap(XK_F11);
    EXPECT_TRUE(within(seconds(30), [&] { return x.find() && x.sized(960, 720); }))
        << x.attributes().width << "x" << x.attributes().height;

    // Forty presses at once wait behind nothing: Escape held after them ends the game, where
    // forty fullscreen changes one after another would take twelve seconds.
    for (int i = 0; i < 40; ++i) x.tap(XK_F11);
    x.hold(XK_Escape);
    int status = started.gameEndedWithin(seconds(10));
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
