// test_game_speed.cpp -- the game slowed: its speeds, and the retrace paced on a fake clock
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/game_speed.h"
#include "host/retrace_clock.h"

namespace {
// Sleeps are instant.
struct FakeTime : RetraceTimeSource {
    int64_t now = 0;
    int64_t nowNs() override { return now; }
    void sleepUntilNs(int64_t t) override { now = std::max(now, t); }
};

constexpr int64_t SECOND = 1000000000;
} // namespace

TEST(GameSpeed, OnlyTheStepsFromHalfToFullAreSpeeds) {
    struct Case {
        double value;
        std::optional<int> hundredths;
    } cases[] = {{0.5, 50},
                 {0.55, 55},
                 {0.6, 60},
                 {0.95, 95},
                 {1.0, 100},
                 {0.45, std::nullopt},
                 {1.05, std::nullopt},
                 {0.57, std::nullopt},
                 {0.0, std::nullopt},
                 {-0.5, std::nullopt},
                 {NAN, std::nullopt},
                 {INFINITY, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(speedHundredths(c.value), c.hundredths) << c.value;
    EXPECT_EQ(speedText(60), "0.60");
    EXPECT_EQ(speedText(100), "1.00");
}

// The window's clock from its plan: a slowed game gets fewer retraces in the same ten seconds,
// each stretched by exactly 100 / speed; a display-paced one runs as retrace, saying why.
TEST(GameSpeed, TheWindowsRetraceIsPacedAtTheSpeed) {
    struct Case {
        PacingMode asked;
        int speed;
        long retraces;     // in the first ten seconds
        int64_t firstTick; // ns
        PacingMode ran;
    } cases[] = {
        {PACING_RETRACE, 100, 701, 14268123, PACING_RETRACE},
        {PACING_RETRACE, 50, 351, 28536246, PACING_RETRACE},
        {PACING_VRR, 60, 421, 23780205, PACING_VRR},
        {PACING_DISPLAY, 50, 351, 28536246, PACING_RETRACE},
    };
    for (const Case& c : cases) {
        PacingPlan plan = slowedPlan(planPacing(c.asked, 60), c.speed);
        EXPECT_EQ(plan.mode, c.ran) << c.speed;
        EXPECT_EQ(plan.fallback.empty(), c.ran == c.asked) << plan.fallback;
        FakeTime t;
        RetraceClock clock(t, plan.gamePeriod);
        long waits = 0;
        while (t.now < 10 * SECOND) {
            clock.wait();
            if (++waits == 1) { EXPECT_EQ(t.now, c.firstTick) << c.speed; }
        }
        EXPECT_EQ(waits, c.retraces) << c.speed;
        // 100,000 ticks later the grid is still exact: 1436800000000 / (1007 * speed) ns each.
        EXPECT_EQ(clock.tickTime(100000), 143680000000000000 / (1007 * c.speed)) << c.speed;
    }
}
