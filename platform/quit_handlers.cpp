// quit_handlers.cpp -- SIGINT, SIGTERM and SIGHUP recorded as a quit request
#include <csignal>

#include "platform/quit_signal.h"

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
