// test_window_dpi_win32.cpp -- the window's size in points on monitors of any density: as many
// pixels as the density asks, and the same points back when the window is saved
#include <gtest/gtest.h>

#include "host/window_choices.h"
#include "platform/win32/win32_dpi.h"

TEST(WindowDpi, PointsBecomeTheMonitorsPixels) {
    struct Case {
        int points, dpi, pixels;
    };
    const Case cases[] = {
        {960, 96, 960},   {720, 96, 720},   {960, 192, 1920},
        {720, 192, 1440}, {960, 120, 1200}, {321, 120, 401}, // 401.25
        {323, 120, 404},                                     // 403.75, to the nearest
        {320, 144, 480},  {201, 168, 352},                   // 351.75
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelsOfPoints(c.points, c.dpi), c.pixels) << c.points << " points at " << c.dpi;
}

TEST(WindowDpi, SavedSizeIsThePointsTheWindowOpenedAt) {
    for (int dpi : {96, 120, 144, 168, 192, 240, 288})
        for (int points = MIN_WINDOW_HEIGHT; points <= 4096; ++points)
            ASSERT_EQ(pointsOfPixels(pixelsOfPoints(points, dpi), dpi), points)
                << points << " points at " << dpi << " dpi";
}
