// quit_handlers.cpp -- SIGINT, SIGTERM and SIGHUP recorded as a quit request, or held back
#include <csignal>
#include <initializer_list>

#include "platform/quit_signal.h"

// Sets a handler that only records the signal, or blocks the same three signals for a while. A
// hold saves the previous mask and a release restores it, which lets a waiting signal through, so
// hold must come first.
static sigset_t quitSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
    return set;
}

static void onSignal(int sig) {
    recordQuitSignal(sig);
}

void installQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

// A second hold before the release would overwrite this with the blocked mask.
static sigset_t maskBeforeHold;

void holdQuitSignals() {
    sigset_t set = quitSignals();
    sigprocmask(SIG_BLOCK, &set, &maskBeforeHold);
}

void releaseQuitSignals() {
    sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}
