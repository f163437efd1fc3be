// test_sdl_pacing.cpp -- the schedule of shown frames on simulated displays, the pacing plans
// and the --stats line
#include <gtest/gtest.h>

#include "host/pacing.h"

TEST(SdlPacing, TenSecondsOnDisplaysOfEveryCommonRate) {
    struct Case {
        PacingMode mode;
        int hz;
        ScheduleCounts expected; // made, shown, dropped, doubled
    } cases[] = {
        // The 70.086 Hz game: a 60 Hz display never shows one frame in seven; a faster one
        // shows every frame, some twice.
        {PACING_RETRACE, 60, {700, 600, 100, 0}},
        {PACING_RETRACE, 70, {700, 700, 0, 0}},
        {PACING_RETRACE, 75, {700, 700, 0, 50}},
        {PACING_RETRACE, 120, {700, 700, 0, 500}},
        {PACING_RETRACE, 144, {700, 700, 0, 740}},
        // Each frame goes out when made, whatever the display.
        {PACING_VRR, 60, {700, 700, 0, 0}},
        {PACING_VRR, 144, {700, 700, 0, 0}},
        // One step per refresh in 56..75 Hz; outside it the game keeps its own clock.
        {PACING_DISPLAY, 60, {600, 600, 0, 0}},
        {PACING_DISPLAY, 70, {700, 700, 0, 0}},
        {PACING_DISPLAY, 75, {750, 750, 0, 0}},
        {PACING_DISPLAY, 120, {700, 700, 0, 500}},
        {PACING_DISPLAY, 144, {700, 700, 0, 740}},
    };
    for (const Case& c : cases) {
        PacingPlan plan = planPacing(c.mode, c.hz);
        ScheduleCounts got = simulateSchedule(plan, refreshPeriod(c.hz), int64_t(c.hz) * 10);
        SCOPED_TRACE(std::string(pacingModeName(c.mode)) + " at " + std::to_string(c.hz) + " Hz");
        EXPECT_EQ(got.made, c.expected.made);
        EXPECT_EQ(got.shown, c.expected.shown);
        EXPECT_EQ(got.dropped, c.expected.dropped);
        EXPECT_EQ(got.doubled, c.expected.doubled);
    }
}

TEST(SdlPacing, AtSixtyHertzTheDroppedFramesAreSpreadEvenly) {
    PacingPlan plan = planPacing(PACING_RETRACE, 60);
    TickPeriod display = refreshPeriod(60);
    // Refresh 6 is the first to skip a frame: 6 refreshes are 100 ms, 7.0086 game ticks.
    int64_t previous = 0;
    std::vector<int64_t> skips;
    for (int64_t r = 1; r <= 60; ++r) {
        int64_t f = frameShownAtRefresh(plan, display, r);
        if (f - previous == 2) skips.push_back(r);
        EXPECT_GE(f - previous, 1);
        EXPECT_LE(f - previous, 2);
        previous = f;
    }
    ASSERT_EQ(skips.size(), 10u);
    EXPECT_EQ(skips[0], 6);
    for (size_t i = 1; i < skips.size(); ++i) EXPECT_EQ(skips[i] - skips[i - 1], 6) << i;
}

TEST(SdlPacing, DisplayModeFallsBackToTheRetraceOutsideItsRangeAndSaysWhy) {
    struct Case {
        int hz;
        PacingMode mode;
        const char* fallback;
    } cases[] = {
        {0, PACING_RETRACE, "pacing display: the display gave no refresh rate, ran as retrace"},
        {55, PACING_RETRACE, "pacing display: the display refreshes at 55 Hz, ran as retrace"},
        {56, PACING_DISPLAY, ""},
        {75, PACING_DISPLAY, ""},
        {76, PACING_RETRACE, "pacing display: the display refreshes at 76 Hz, ran as retrace"},
    };
    for (const Case& c : cases) {
        PacingPlan plan = planPacing(PACING_DISPLAY, c.hz);
        EXPECT_EQ(plan.mode, c.mode) << c.hz;
        EXPECT_EQ(plan.fallback, c.fallback) << c.hz;
        EXPECT_TRUE(plan.waitForRefresh) << c.hz;
    }
    EXPECT_FALSE(planPacing(PACING_VRR, 60).waitForRefresh);
    EXPECT_EQ(planPacing(PACING_DISPLAY, 60).gamePeriod.tick(60), 1000000000);
}

TEST(SdlPacing, ModeNames) {
    for (PacingMode m : {PACING_RETRACE, PACING_VRR, PACING_DISPLAY})
        EXPECT_EQ(pacingModeNamed(pacingModeName(m)), m);
    EXPECT_FALSE(pacingModeNamed("Retrace").has_value());
    EXPECT_FALSE(pacingModeNamed("").has_value());
}

TEST(SdlPacing, StatsLineCountsRepeatsFromTheIntervalsBetweenShownFrames) {
    FrameStats s;
    s.made = 10;
    constexpr int64_t MS = 1000000;
    // At 60 Hz (16.7 ms): three intervals of one refresh, one of two, one of three.
    for (int64_t t : {0, 17, 33, 50, 83, 133}) s.frameShown(t * MS);
    EXPECT_EQ(s.shown, 6);
    EXPECT_EQ(s.doubled(refreshPeriod(60)), 3);
    EXPECT_EQ(statsLine("zarko", s, refreshPeriod(60), 3.25, ""),
              "zarko: stats: made 10, shown 6, dropped 4, doubled 3, interval p50 17.0 ms p99 "
              "50.0 ms, cpu 3.2 % of a core");
    EXPECT_EQ(statsLine("zarko", FrameStats{}, refreshPeriod(60), 0, "why"),
              "zarko: stats: made 0, shown 0, dropped 0, doubled 0, interval p50 0.0 ms p99 0.0 "
              "ms, cpu 0.0 % of a core (why)");
}
