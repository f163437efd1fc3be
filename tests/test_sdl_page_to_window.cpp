// test_sdl_page_to_window.cpp -- the lookup in SDL's pixel formats and the picture's rectangle
#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "host/colour.h"
#include "platform/sdl/page_to_window.h"

// Checks the steps that turn a palette page into a picture in the window: colours packed for a
// given SDL pixel format, the rectangle the picture fills, and the cycle of scaling modes. The
// tests call the functions with tables of plain values, so no window or renderer is opened. They
// share no state and can run in any order.
TEST(SdlPicture, LookupInThePixelFormat) {
    std::array<uint8_t, 768> rgb{};
    rgb[5 * 3 + 0] = 63;
    rgb[5 * 3 + 1] = 32;
    rgb[5 * 3 + 2] = 1;
    // The 6-bit components 63, 32 and 1 widen to 255, 130 and 4 (FF, 82, 04). The formats with
    // alpha get an opaque FF; RGB888 has none, so its top byte stays 0.
    struct Case {
        uint32_t format;
        uint32_t entry5;
    } cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, 0xFFFF8204},
        {SDL_PIXELFORMAT_ABGR8888, 0xFF0482FF},
        {SDL_PIXELFORMAT_RGB888, 0x00FF8204},
    };
    for (const Case& c : cases) {
        SDL_PixelFormat* f = SDL_AllocFormat(c.format);
        ASSERT_NE(f, nullptr);
        ColourLookup lookup;
        lookup.build(rgb, layoutOf(f));
        EXPECT_EQ(lookup.colour[5], c.entry5) << SDL_GetPixelFormatName(c.format);
        EXPECT_EQ(lookup.colour[4] & 0x00FFFFFF, 0u);
        SDL_FreeFormat(f);
    }
}

// Window size times density gives pixels: 683 x 384 at 1.25 is 854 x 480, so two whole multiples
// make 640 x 400 at (107, 40). Odd margins round down: 639 - 320 leaves 319, hence x = 159.
TEST(SdlPicture, RectangleOfEachScalingMode) {
    const ScalingMode A = SCALING_ASPECT, W = SCALING_WHOLE, S = SCALING_STRETCH;
    struct Case {
        int w, h;
        float density;
        ScalingMode mode;
        SDL_Rect rect;
    } cases[] = {
        // the largest 4:3 rectangle
        {960, 720, 1.0f, A, {0, 0, 960, 720}},
        {960, 720, 2.0f, A, {0, 0, 1920, 1440}},
        {1920, 1080, 1.0f, A, {240, 0, 1440, 1080}},
        {640, 400, 1.0f, A, {53, 0, 533, 400}},
        {800, 800, 1.0f, A, {0, 100, 800, 600}},
        {1280, 800, 1.5f, A, {160, 0, 1600, 1200}},
        {683, 384, 1.25f, A, {107, 0, 640, 480}},
        {321, 1, 1.0f, A, {160, 0, 1, 1}},
        // whole multiples of 320 x 200, square pixels
        {960, 720, 1.0f, W, {0, 60, 960, 600}},
        {1920, 1080, 1.0f, W, {160, 40, 1600, 1000}},
        {1280, 800, 1.5f, W, {0, 0, 1920, 1200}},
        {683, 384, 1.25f, W, {107, 40, 640, 400}},
        {320, 200, 1.0f, W, {0, 0, 320, 200}},
        {639, 399, 1.0f, W, {159, 99, 320, 200}},
        {300, 200, 1.0f, W, {0, 6, 300, 187}}, // not even once: the largest 16:10
        // the whole window
        {1000, 600, 1.0f, S, {0, 0, 1000, 600}},
        {683, 384, 1.25f, S, {0, 0, 854, 480}},
        // no pixels at all
        {0, 0, 1.0f, A, {0, 0, 0, 0}},
        {500, 0, 2.0f, A, {0, 0, 0, 0}},
        {0, 300, 1.0f, W, {0, 0, 0, 0}},
        {500, 0, 2.0f, S, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SDL_Rect r = pictureRect(c.w, c.h, c.density, c.mode);
        // SDL_Rect has no operator==, so the four numbers are compared as arrays.
        EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}),
                  (std::array<int, 4>{c.rect.x, c.rect.y, c.rect.w, c.rect.h}))
            << c.w << " x " << c.h << " at " << c.density << " in mode " << int(c.mode);
    }
}

TEST(SdlPicture, ScalingCyclesThroughTheThreeModes) {
    EXPECT_EQ(nextScaling(SCALING_ASPECT), SCALING_WHOLE);
    EXPECT_EQ(nextScaling(SCALING_WHOLE), SCALING_STRETCH);
    EXPECT_EQ(nextScaling(SCALING_STRETCH), SCALING_ASPECT);
}
