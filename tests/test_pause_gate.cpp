// test_pause_gate.cpp -- the game's thread waits at a shut gate, and a check still gets it out
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "host/pause_gate.h"

TEST(PauseGate, AShutGateHoldsTheGameUntilItOpensOrItsCheckThrows) {
    PauseGate gate;
    gate.setShut(true);
    std::atomic<bool> opened{false};
    bool sawOpened = false;
    std::thread game([&] {
        gate.pass([] {});
        sawOpened = opened.load();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(120)); // a few slices
    opened = true;
    gate.setShut(false);
    game.join();
    EXPECT_TRUE(sawOpened);

    gate.setShut(true);
    std::atomic<bool> quit{false};
    bool left = false;
    std::thread interrupted([&] {
        try {
            gate.pass([&] {
                if (quit.load()) throw 130;
            });
        } catch (int) { left = true; }
    });
    quit = true;
    interrupted.join();
    EXPECT_TRUE(left);
    EXPECT_TRUE(gate.shut());
}
