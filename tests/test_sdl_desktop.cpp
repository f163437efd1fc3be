// test_sdl_desktop.cpp -- the windowed game on an X server of its own, handled as a desktop and a
// player would: unmapped and mapped again, fullscreen twice, a burst of fullscreen presses
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "tests/folder_snapshot.h"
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
    // An X server of the desktop's size, a folder, and this test's connection to the server,
    // whose name goes to displayName; false when there is no Xvfb. The caller checks the
    // folder and the connection.
    bool serve(Desktop& x, const char* folderPrefix, std::string& displayName) {
        std::string screen = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24";
        server = startXServer(displayName, screen.c_str());
        if (server < 0) return false;
        std::string tmpl =
            (fs::temp_directory_path() / (std::string(folderPrefix) + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data())) folder = tmpl;
        x.d = display = XOpenDisplay(displayName.c_str());
        XSetErrorHandler(ignoreError);
        return true;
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
    Desktop x;
    std::string display;
    if (!started.serve(x, "zarko-desktop", display)) GTEST_SKIP() << "no Xvfb to play on";
    ASSERT_FALSE(started.folder.empty());
    ASSERT_NE(x.d, nullptr) << display;
    started.game = startGame(display, started.folder);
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

namespace {
// A windowed run as a player makes it: the game started in play/ (a copy of the data files)
// with its settings in config/ and its demos in share/, what the player does, then Escape.
struct WindowedCase {
    const char* what;
    std::vector<std::string> args;
    long fileSizeLimit;                 // RLIMIT_FSIZE in bytes (stderr is under it too); 0: none
    std::function<void(Desktop&)> play; // before Escape; empty: nothing
    int exitCode;
    std::string err;                       // the whole of stderr; ROOT stands for the folder
    std::vector<std::string> written = {}; // what the run writes, new or replaced
    std::function<void(const fs::path&)> prepare = {};
    // What the written files hold, looked at after the run.
    std::function<void(const fs::path&)> then = {};
};

pid_t startGameIn(const std::string& display, const fs::path& root, const fs::path& cache,
                  const WindowedCase& c, const fs::path& errFile) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir((root / "play").c_str()) != 0) _exit(120);
        int none = ::open("/dev/null", O_RDWR);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(none, 0);
        dup2(none, 1);
        dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1); // the graphics libraries' own, not looked at
        unsetenv("ZARKO_DATA");
        std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
        if (c.fileSizeLimit) {
            rlimit r{rlim_t(c.fileSizeLimit), rlim_t(c.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &r);
        }
        alarm(120);
        std::vector<char*> argv = {const_cast<char*>(ZARKO_BUILD_DIR "/zarko")};
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(121);
    }
    return pid;
}

bool saysWithin(const fs::path& errFile, const std::string& text, milliseconds limit) {
    return within(limit, [&] { return readAll(errFile).find(text) != std::string::npos; });
}
} // namespace

TEST(SdlDesktop, EachWindowedMistakeIsOneLineAndLeavesTheFoldersAsTheyWere) {
    if (!fs::exists(ZARKO_BUILD_DIR "/zarko")) GTEST_SKIP() << "no windowed game in this build";
    Started started;
    Desktop x;
    std::string display;
    if (!started.serve(x, "zarko-windowed", display)) GTEST_SKIP() << "no Xvfb to play on";
    ASSERT_FALSE(started.folder.empty());
    ASSERT_NE(x.d, nullptr) << display;
    fs::path root = fs::path(started.folder) / "run", cache = fs::path(started.folder) / "cache",
             errFile = fs::path(started.folder) / "stderr.txt";

    auto shot = [&](Desktop& d) {
        d.hold(XK_F12);
        saysWithin(errFile, "no screenshot", seconds(30));
    };
    auto scaled = [&](Desktop& d) {
        d.hold(XK_F10);
        std::this_thread::sleep_for(milliseconds(300));
    };
    // Without a window manager nothing keeps the window at its least size.
    auto shrunk = [&](Desktop& d) {
        XResizeWindow(d.d, d.w, 200, 150);
        XFlush(d.d);
        within(seconds(30), [&] { return d.sized(200, 150); });
        std::this_thread::sleep_for(milliseconds(300));
    };
    const fs::path settings = "config/zarko/settings.toml";
    auto settingsHold = [&](const std::vector<std::string>& entries) {
        return [settings, entries](const fs::path& r) {
            std::string text = readAll(r / settings);
            for (const std::string& e : entries)
                EXPECT_NE(text.find("\n" + e + "\n"), std::string::npos) << e << " in\n" << text;
        };
    };
    const WindowedCase cases[] = {
        // the settings: a file that is no settings file is never written
        {"--config a data file, then F10",
         {"--config", "Kv.Pal"},
         0,
         scaled,
         0,
         "zarko: ROOT/play/Kv.Pal:1: Error while parsing root table: expected keys, tables, "
         "whitespace or comments, saw '\\u0000'; starting with the default settings\n"
         "zarko: ROOT/play/Kv.Pal was left as it was: what changed in the game holds for this "
         "run only\n"},
        // a bad entry costs only itself, and is kept as it was
        {"a bad size in the file, then F10",
         {},
         0,
         scaled,
         0,
         "zarko: ROOT/config/zarko/settings.toml:1: size: expected \"WIDTHxHEIGHT\", at least "
         "320x200; it keeps its default\n",
         {settings.string()},
         [&](const fs::path& r) {
             std::ofstream(r / settings) << "size = \"200x150\"\nscale = \"stretch\"\n";
         },
         settingsHold({"scale = \"aspect\"", "size = \"200x150\""})},
        // window sizes stay usable
        {"a resize below 320x200",
         {},
         0,
         shrunk,
         0,
         "",
         {settings.string()},
         {},
         settingsHold({"size = \"320x200\""})},
        {"--size larger than the display",
         {"--size", "5000x4000"},
         0,
         {},
         0,
         "zarko: the window of 5000x4000 is fitted into the display's 1024x768: 960x768\n"},
        {"the settings under the file-size limit",
         {},
         512,
         scaled,
         1,
         "zarko: the settings are not saved: cannot write ROOT/config/zarko/settings.toml: File "
         "too large\n"},
        // another program destroying the window is a lost display, not Xlib's lines and exit
        {"F10, then the window destroyed by another program",
         {},
         0,
         [&](Desktop& d) {
             scaled(d);
             XDestroyWindow(d.d, d.w);
             XFlush(d.d);
         },
         1,
         "zarko: lost the display: another program destroyed the window\n",
         {settings.string()},
         {},
         settingsHold({"scale = \"integer\""})},
        // the file-size limit: a write fails like a full disk, the game is not killed
        {"a recording under the file-size limit",
         {"--record", "d.demo"},
         1024,
         {},
         1,
         "zarko: d.demo: File too large\n"},
        {"a screenshot under the file-size limit",
         {},
         1024,
         shot,
         0,
         "zarko: no screenshot: ROOT/play/zarko-0001.png: File too large\n"},
    };
    for (const WindowedCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::create_directories(root / "config/zarko");
        fs::create_directories(root / "share");
        fs::copy(ZARKO_BUILD_DIR "/data", root / "play");
        if (c.prepare) c.prepare(root);
        Snapshot before = snapshot(root);
        started.game = startGameIn(display, root, cache, c, errFile);
        ASSERT_TRUE(within(seconds(60), [&] { return x.find() && x.viewable(); }));
        ASSERT_TRUE(x.movesWithin(seconds(30)));
        XTestFakeMotionEvent(x.d, -1, SCREEN_W / 2, SCREEN_H / 2, CurrentTime);
        XSync(x.d, False);
        if (c.play) c.play(x);
        x.hold(XK_Escape);
        int status = started.gameEndedWithin(seconds(30));
        ASSERT_NE(status, -1) << "the game did not end";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        std::string err = c.err;
        for (std::size_t at; (at = err.find("ROOT")) != std::string::npos;)
            err.replace(at, 4, root.string());
        EXPECT_EQ(readAll(errFile), err);
        Snapshot after = snapshot(root);
        for (const std::string& name : c.written) {
            EXPECT_NE(after[name], before[name]) << name << " was not written";
            after.erase(name);
            before.erase(name);
        }
        EXPECT_EQ(after, before) << "the folders changed";
        if (c.then) c.then(root);
        // The window of this run is gone before the next one's is looked for.
        within(seconds(10), [&] { return !x.find(); });
    }
}
