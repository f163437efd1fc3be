// quit_handlers_win32.cpp -- the console's Ctrl+C, Ctrl+Break and closing recorded as a quit
// request, with the numbers of the POSIX signals they stand for
#include <windows.h>

#include "platform/quit_signal.h"

namespace {
constexpr int SIGNAL_HANGUP = 1;     // the console closed, as SIGHUP
constexpr int SIGNAL_INTERRUPT = 2;  // Ctrl+C or Ctrl+Break, as SIGINT
constexpr int SIGNAL_TERMINATE = 15; // log-off or shut-down, as SIGTERM

// Runs on a thread of its own. Windows ends the process as soon as the handler of a close,
// log-off or shut-down returns, so it waits there for the program to leave through its clean-up
// (the system allows it a few seconds).
BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        recordQuitSignal(SIGNAL_INTERRUPT);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        recordQuitSignal(SIGNAL_HANGUP);
        break;
    default:
        recordQuitSignal(SIGNAL_TERMINATE);
        break;
    }
    Sleep(INFINITE);
    return TRUE;
}
} // namespace

void installQuitSignals() {
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void holdQuitSignals() {
    installQuitSignals();
}

// As a console program ended by its signal would: the exit code says which.
void releaseQuitSignals() {
    if (int sig = pendingQuitSignal()) ExitProcess(UINT(128 + sig));
}
