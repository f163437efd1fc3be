// test_window_pacing_win32.cpp -- the pacing modes a Win32 window keeps: the display mode needs
// a composed desktop that says its refresh rate, and says why it ran as retrace otherwise
#include <gtest/gtest.h>

#include "host/game_speed.h"
#include "platform/win32/win32_pacing.h"

// Runs planWin32Pacing over a table of asked mode, desktop and speed, and checks the mode it
// settles on, its fallback message and the tick period it gives the game. Each row that falls back
// breaks a single condition, so its message can be tied to that condition alone. The last row asks
// for another mode on a desktop that would fail display mode, and expects no fallback.
TEST(WindowPacing, DisplayModeNeedsAComposedDesktopWithARefreshRate) {
    struct Case {
        PacingMode asked;
        Win32Desktop desktop;
        int speed;
        PacingMode ran;
        const char* fallback;
    };
    const char* notComposed =
        "pacing display: the desktop is not composed, no refresh to wait on, ran as retrace";
    const Case cases[] = {
        {PACING_DISPLAY, {true, 60}, SPEED_FULL, PACING_DISPLAY, ""},
        {PACING_DISPLAY, {false, 60}, SPEED_FULL, PACING_RETRACE, notComposed},
        {PACING_DISPLAY,
         {true, 0},
         SPEED_FULL,
         PACING_RETRACE,
         "pacing display: the display gave no refresh rate, ran as retrace"},
        {PACING_DISPLAY,
         {true, 60},
         50,
         PACING_RETRACE,
         "pacing display: the game slowed to 0.50 keeps its own clock, ran as retrace"},
        {PACING_VRR, {false, 0}, SPEED_FULL, PACING_VRR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fallback);
        PacingPlan plan = planWin32Pacing(c.asked, c.desktop, c.speed);
        EXPECT_EQ(plan.mode, c.ran);
        EXPECT_EQ(plan.fallback, c.fallback);
        // The expected period follows the mode that ran, not the one asked for: a row that fell
        // back is held to the retrace period slowed by its speed.
        TickPeriod expected = c.ran == PACING_DISPLAY ? refreshPeriod(c.desktop.refreshHz)
                                                      : slowedPeriod(RETRACE_PERIOD, c.speed);
        EXPECT_EQ(plan.gamePeriod.tick(1000), expected.tick(1000));
    }
}
