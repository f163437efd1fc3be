// leave.cpp -- main's one catch: restore keyboard and display, report, choose the exit code
#include "output/leave.h"

#include <cstdio>
#include <exception>

#include "input/keyboard.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/problem_line.h"
#include "platform/quit_signal.h"
#include "platform/x87_control.h"
#include "runtime/error.h"

namespace {
std::string missingDataHint;
} // namespace

void setMissingDataHint(std::string hint) {
    missingDataHint = std::move(hint);
}

// Clean-up must not fail the way out: anything it throws is swallowed, the exit code stays.
static void restoreMachine() {
    try {
        removeKeyboard();
    } catch (...) {}
    try {
        closeAllFiles();
    } catch (...) {}
    try {
        if (platformInstalled()) platform().setVideoMode(VIDEO_TEXT);
    } catch (...) {}
}

int runGuarded(const char* prog, const std::function<void()>& body) {
    useGameFloatingPoint();
    try {
        body();
        restoreMachine();
        return 0;
    } catch (const RuntimeError& e) {
        restoreMachine();
        bool hinted = e.code == ERR_FILE_NOT_FOUND && !missingDataHint.empty();
        printProblem(prog, e.what() + (hinted ? "; " + missingDataHint : std::string()));
        return 1;
    } catch (const QuitSignal& q) {
        restoreMachine();
        return 128 + q.signal;
    } catch (const std::bad_alloc&) {
        restoreMachine();
        std::fprintf(stderr, "%s: Out of memory (7)\n", prog);
        return 1;
    } catch (const std::exception& e) {
        restoreMachine();
        printProblem(prog, e.what());
        return 1;
    }
}
