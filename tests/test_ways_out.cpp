// test_ways_out.cpp -- every way out of the game: Escape, SIGINT, SIGTERM, a run-time error, a
// fault during the clean-up; headless in a child process each, then the windowed game itself
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/quit_signal.h"
#include "tests/guarded_run.h"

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
