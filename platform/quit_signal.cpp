// quit_signal.cpp -- records SIGINT, SIGTERM and SIGHUP for the retrace wait to act on
#include "platform/quit_signal.h"

#include <atomic>
#include <csignal>

static std::atomic<int> received{0};

static void onSignal(int sig) {
    received.store(sig, std::memory_order_relaxed);
}

void installQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

int pendingQuitSignal() {
    return received.load(std::memory_order_relaxed);
}

void checkQuitSignal() {
    if (int sig = pendingQuitSignal()) throw QuitSignal{sig};
}
