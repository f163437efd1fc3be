// test_ways_out.cpp -- every way out of the game: Escape, SIGINT, SIGTERM, a run-time error, a
// fault during the clean-up; headless in a child process each, then the windowed game itself
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/quit_signal.h"
#include "tests/guarded_run.h"
#include "tests/x_server.h"
#include "tests/x_window.h"

#if __has_include(<SDL.h>)
#include <SDL.h>

#include "platform/sdl/sdl_platform.h"
#define ZARKO_TEST_SDL 1
#endif

namespace fs = std::filesystem;

namespace {
enum class Fault { None, RuntimeError, Sigint, Sigterm };

// The headless machine, able to fail where the real one might: a fault in the middle of a
// frame, and clean-up steps (taking the handler out, text mode) that fail themselves.
struct FaultyPlatform : HeadlessPlatform {
    Fault fault = Fault::None;
    long faultFrame = 5;
    bool textModeFails = false;
    bool handlerRemovalFails = false;

    void waitRetrace() override {
        if (fault == Fault::RuntimeError && retraceWaits + 1 == faultFrame)
            raiseError(ERR_DEVICE_IO, "display");
        HeadlessPlatform::waitRetrace();
    }
    void setVideoMode(VideoMode mode) override {
        HeadlessPlatform::setVideoMode(mode);
        if (mode == VIDEO_TEXT && textModeFails) raiseError(ERR_ILLEGAL_FUNCTION_CALL, "text mode");
    }

  protected:
    void keyboardVectorChanged() override {
        HeadlessPlatform::keyboardVectorChanged();
        if (!keyboardVector() && handlerRemovalFails) raiseError(ERR_DEVICE_IO, "keyboard");
    }
};

struct WayOut {
    const char* name;
    Fault fault;
    bool textModeFails, handlerRemovalFails;
    int exitCode;
    const char* stderrText;
    long framesShown;
};

// What the child reports back through its pipe.
struct ChildReport {
    int exitCode;
    long framesShown;
    bool keyboardStillInstalled, vectorStillSet, fileLeftOpen;
    VideoMode modeLeft;
    uint8_t statusLeft;
    char stderrText[256];
};

// Plays the game in a forked child, so a signal stays that child's, and a hang ends in the
// child's alarm instead of holding up the suite.
bool playInChild(const WayOut& w, ChildReport& report) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        alarm(60);
        installQuitSignals();
        FaultyPlatform p;
        p.fault = w.fault;
        p.textModeFails = w.textModeFails;
        p.handlerRemovalFails = w.handlerRemovalFails;
        p.keyboardStatus = 0x7F; // every lock on, both shifts, Ctrl and Alt held
        if (w.fault == Fault::None) p.queueKeyBytes(w.framesShown, {0x01});
        p.onFrameShown = [&] {
            if (p.framesShown != p.faultFrame) return;
            if (w.fault == Fault::Sigint) kill(getpid(), SIGINT);
            if (w.fault == Fault::Sigterm) kill(getpid(), SIGTERM);
        };
        GuardedRun r = runGuardedIn(p, ZARKO_BUILD_DIR "/data");
        ChildReport out{r.exitCode,     r.framesShown, r.keyboardStillInstalled, r.vectorStillSet,
                        r.fileLeftOpen, r.modeLeft,    p.keyboardStatus.load(),  {}};
        std::strncpy(out.stderrText, r.stderrText.c_str(), sizeof out.stderrText - 1);
        bool sent = write(fds[1], &out, sizeof out) == ssize_t(sizeof out);
        _exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    bool got = read(fds[0], &report, sizeof report) == ssize_t(sizeof report);
    ::close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << w.name << ": the child did not finish (status " << status << ")";
    return got;
}
} // namespace

TEST(WaysOut, EveryWayOutRestoresKeyboardDisplayAndFiles) {
    ASSERT_TRUE(fs::exists(ZARKO_BUILD_DIR "/data/Kv.Pal"));
    const WayOut table[] = {
        {"Escape", Fault::None, false, false, 0, "", 5},
        {"run-time error", Fault::RuntimeError, false, false, 1,
         "zarko: display: Device I/O error (57)\n", 4},
        // The signal only marks itself; the next retrace wait ends the game, so frame 5 is the
        // last one shown.
        {"SIGINT", Fault::Sigint, false, false, 128 + SIGINT, "", 5},
        {"SIGTERM", Fault::Sigterm, false, false, 128 + SIGTERM, "", 5},
        // A clean-up that fails turns a clean quit into a failure, but still leaves.
        {"Escape, then text mode fails", Fault::None, true, false, 1,
         "zarko: text mode: Illegal function call (5)\n", 5},
        {"run-time error, then every clean-up step fails", Fault::RuntimeError, true, true, 1,
         "zarko: display: Device I/O error (57)\n", 4},
        {"SIGTERM, then every clean-up step fails", Fault::Sigterm, true, true, 128 + SIGTERM, "",
         5},
    };
    for (const WayOut& w : table) {
        SCOPED_TRACE(w.name);
        ChildReport r{};
        ASSERT_TRUE(playInChild(w, r));
        EXPECT_EQ(r.exitCode, w.exitCode);
        EXPECT_STREQ(r.stderrText, w.stderrText);
        EXPECT_EQ(r.framesShown, w.framesShown);
        EXPECT_EQ(r.modeLeft, VIDEO_TEXT);
        EXPECT_FALSE(r.fileLeftOpen);
        EXPECT_FALSE(r.vectorStillSet);
        if (!w.handlerRemovalFails) {
            EXPECT_FALSE(r.keyboardStillInstalled);
            EXPECT_EQ(r.statusLeft, 0x70) << "only the lock states come back";
        }
    }
}

#ifdef ZARKO_TEST_SDL
namespace {
struct WindowedWayOut {
    const char* name;
    int signal;          // sent once the game is running; 0 for none
    const char* badFile; // replaced by an empty file, or removed when missing is set
    bool missing;
    int exitCode;
    std::string stderrText; // DIR stands for the game's folder
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The window is up, or at least being opened: the game's handlers of SIGINT and SIGTERM are
// set before SDL starts.
bool catchesQuitSignals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            unsigned long long quit = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
            return (caught & quit) == quit;
        }
    return false;
}

// Starts build's zarko in dir with the dummy video driver; returns its wait status, or -1 when
// it had not ended a minute later (it is then killed).
int runWindowedGame(const fs::path& dir, const fs::path& errFile, int signal) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int none = ::open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("ZARKO_DATA");
        execl(ZARKO_BUILD_DIR "/zarko", "zarko", static_cast<char*>(nullptr));
        _exit(121);
    }
    using namespace std::chrono;
    auto deadline = steady_clock::now() + minutes(1);
    bool sent = signal == 0;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        if (!sent && catchesQuitSignals(pid)) {
            std::this_thread::sleep_for(milliseconds(300));
            kill(pid, signal);
            sent = true;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    return status;
}
} // namespace

TEST(WaysOut, TheWindowedGameLeavesCleanlyOnSignalsAndBadData) {
    if (!fs::exists(ZARKO_BUILD_DIR "/zarko")) GTEST_SKIP() << "no windowed game in this build";
    const WindowedWayOut table[] = {
        {"SIGINT", SIGINT, nullptr, false, 128 + SIGINT, ""},
        {"SIGTERM", SIGTERM, nullptr, false, 128 + SIGTERM, ""},
        {"empty ship bank", 0, "ZarkoShp.Put", false, 1,
         "zarko: ZarkoShp.Put: Subscript out of range (9)\n"},
        {"missing palette", 0, "Kv.Pal", true, 1,
         "zarko: Kv.Pal: File not found (53); the game looked for its data files in DIR (--data "
         "DIR or ZARKO_DATA names another folder)\n"},
        // the notes' font is read before the game checks its banks: it must not make the file
        {"missing font bank", 0, "ZarkoFnt.Put", true, 1,
         "zarko: ZarkoFnt.Put: File not found (53); the game looked for its data files in DIR "
         "(--data DIR or ZARKO_DATA names another folder)\n"},
    };
    std::string tmpl = (fs::temp_directory_path() / "zarko-windowed-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    fs::path root = tmpl, dir = root / "data", errFile = root / "stderr.txt";
    for (const WindowedWayOut& w : table) {
        SCOPED_TRACE(w.name);
        fs::remove_all(dir);
        fs::copy(ZARKO_BUILD_DIR "/data", dir, fs::copy_options::recursive);
        if (w.badFile) {
            fs::remove(dir / w.badFile);
            if (!w.missing) std::ofstream(dir / w.badFile).flush();
        }
        std::set<std::string> before = namesIn(dir);
        int status = runWindowedGame(dir, errFile, w.signal);
        ASSERT_NE(status, -1) << "the game did not end";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), w.exitCode);
        std::string want = w.stderrText;
        if (std::size_t at = want.find(" DIR "); at != std::string::npos)
            want.replace(at + 1, 3, dir.string());
        EXPECT_EQ(readAll(errFile), want);
        EXPECT_EQ(namesIn(dir), before) << "the game left files behind";
    }
    fs::remove_all(root);
}

namespace {
int playTheGame() {
    return runGuarded("zarko", runZarko);
}
} // namespace

// The window's close button, pressed while the real game runs on its data: Escape for the game.
TEST(WaysOutDeathTest, TheWindowsCloseButtonEndsTheGameLikeEscape) {
    if (!fs::exists(ZARKO_BUILD_DIR "/zarko")) GTEST_SKIP() << "no windowed game in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60); // a game that never sees the close ends here instead of holding the suite
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (chdir(ZARKO_BUILD_DIR "/data") != 0) std::exit(98);
            std::thread closer([] {
                while (!keyboardInstalled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_CLOSE;
                e.window.windowID = 1;
                SDL_PushEvent(&e);
            });
            int rc = runWithSdl("zarko", playTheGame);
            closer.join();
            std::exit(keyboardInstalled() || platformInstalled() ? 99 : rc);
        },
        testing::ExitedWithCode(0), "");
}

#ifdef ZARKO_TEST_X11
// The X server going away under the window: one line of the game's, exit 1, nothing of Xlib's.
TEST(WaysOut, TheWindowedGameSaysOneLineWhenItLosesItsDisplay) {
    if (!fs::exists(ZARKO_BUILD_DIR "/zarko")) GTEST_SKIP() << "no windowed game in this build";
    std::string display;
    pid_t server = startXServer(display);
    if (server < 0) GTEST_SKIP() << "no Xvfb to play on";
    std::string tmpl = (fs::temp_directory_path() / "zarko-display-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    fs::path errFile = fs::path(tmpl) / "stderr.txt";
    pid_t game = fork();
    if (game == 0) {
        if (chdir(ZARKO_BUILD_DIR "/data") != 0) _exit(120);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int none = ::open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("ZARKO_DATA");
        alarm(60);
        execl(ZARKO_BUILD_DIR "/zarko", "zarko", static_cast<char*>(nullptr));
        _exit(121);
    }
    // The display goes only once the game's window shows on it: earlier, the game could not
    // open a window at all, which is another way out.
    bool shown = windowViewableWithin(display, std::chrono::seconds(60));
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(shown) << "no window shown: " << readAll(errFile);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readAll(errFile), "zarko: lost the display: the connection to the X server broke\n");
    fs::remove_all(tmpl);
}
#endif
#endif
