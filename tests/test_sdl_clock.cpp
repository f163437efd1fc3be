// test_sdl_clock.cpp -- the emulated retrace on a fake time source: rate, phase, skips, stalls
#include <gtest/gtest.h>

#include "host/copy_first_retrace.h"
#include "host/retrace_clock.h"

namespace {
// Sleeps are instant; an optional pattern of oversleeps stands for a late wake-up.
struct FakeTime : RetraceTimeSource {
    int64_t now = 0;
    int64_t oversleep[3] = {0, 0, 0};
    int wakes = 0;
    int64_t nowNs() override { return now; }
    void sleepUntilNs(int64_t t) override {
        if (t > now) now = t;
        now += oversleep[wakes++ % 3];
    }
};

constexpr int64_t MS = 1000000;
} // namespace

TEST(SdlRetraceClock, TenSecondsGive701RetracesOnTheVgaGrid) {
    FakeTime t;
    RetraceClock clock(t);
    long waits = 0;
    while (t.now < 10000 * MS) {
        clock.wait();
        ++waits;
        if (waits == 1) {
            EXPECT_EQ(t.now, 14268123);
        } else if (waits == 700) {
            EXPECT_EQ(t.now, 9987686196);
        }
    }
    EXPECT_EQ(waits, 701);
    EXPECT_EQ(t.now, 10001954319);
    EXPECT_EQ(clock.ticksSkipped(), 0);
}

TEST(SdlRetraceClock, LateWakeUpsDoNotShiftThePhase) {
    FakeTime t;
    t.now = 5000 * MS; // the grid starts wherever the clock is made
    t.oversleep[1] = 1 * MS;
    t.oversleep[2] = 2 * MS;
    RetraceClock clock(t);
    for (int i = 0; i < 100000; ++i) {
        clock.wait();
        t.now += 5 * MS; // the frame's own work
    }
    EXPECT_EQ(clock.lastTick(), 100000);
    EXPECT_EQ(clock.ticksSkipped(), 0);
    EXPECT_EQ(clock.tickTime(100000), 5000 * MS + 1426812313803);
}

TEST(SdlRetraceClock, LateFramesSkipTheTicksTheyMissed) {
    struct Case {
        int64_t work;
        int64_t tick;
        int64_t at;
    } cases[] = {
        {0, 2, 28536246},       // a retrace that has just begun is let pass
        {14 * MS, 2, 28536246}, // work inside one frame
        {15 * MS, 3, 42804369}, // one tick missed
        {30 * MS, 4, 57072492}, // two missed
    };
    for (const Case& c : cases) {
        FakeTime t;
        RetraceClock clock(t);
        clock.wait();
        t.now += c.work;
        clock.wait();
        EXPECT_EQ(clock.lastTick(), c.tick) << c.work;
        EXPECT_EQ(t.now, c.at) << c.work;
        EXPECT_EQ(clock.ticksSkipped(), c.tick - 2) << c.work;
    }
}

TEST(SdlRetraceClock, AStallResynchronisesWithoutCatchUpFrames) {
    FakeTime t;
    RetraceClock clock(t);
    clock.wait();
    t.now += 3000 * MS;
    clock.wait();
    EXPECT_EQ(clock.lastTick(), 212);
    EXPECT_EQ(t.now, 3024842105);
    int64_t before = t.now;
    for (int i = 0; i < 3; ++i) {
        clock.wait();
        EXPECT_GT(t.now - before, 14 * MS);
        EXPECT_LT(t.now - before, 15 * MS);
        before = t.now;
    }
    EXPECT_EQ(clock.lastTick(), 215);
}

// The game's order: retrace wait, copy, drawing; a fade waits with no copy.
TEST(SdlRetraceClock, ACopySleepsToTheTickAndTheWaitAfterItDoesNot) {
    FakeTime t;
    RetraceClock clock(t);
    CopyFirstRetrace order(clock);
    EXPECT_TRUE(order.atWait()); // nothing copied yet
    for (int64_t frame = 1; frame <= 100; ++frame) {
        order.afterCopy();
        EXPECT_EQ(clock.lastTick(), frame + 1);
        EXPECT_EQ(t.now, clock.tickTime(frame + 1));
        t.now += 5 * MS; // the next frame drawn
        int64_t drawn = t.now;
        EXPECT_FALSE(order.atWait());
        EXPECT_EQ(t.now, drawn);
    }
    for (int64_t k = 102; k <= 104; ++k) { // a fade: every wait sleeps
        EXPECT_TRUE(order.atWait());
        EXPECT_EQ(clock.lastTick(), k);
    }
    order.afterCopy();
    EXPECT_EQ(clock.lastTick(), 105);
    EXPECT_FALSE(order.atWait());
    EXPECT_TRUE(order.atWait()); // a copy's tick stands for one wait only
    EXPECT_EQ(clock.lastTick(), 106);
    EXPECT_EQ(clock.ticksSkipped(), 0);
}
