// test_crt_look.cpp -- the CRT look's lookups against the beam and grille computed pixel by pixel
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "host/crt_look.h"
#include "platform/platform.h"

namespace {
uint8_t widened(uint8_t v6) {
    return uint8_t(v6 << 2 | v6 >> 4);
}

std::array<uint8_t, 768> rampRegisters() {
    std::array<uint8_t, 768> rgb{};
    for (size_t i = 0; i < 256; ++i) {
        rgb[i * 3] = uint8_t(i % 64);
        rgb[i * 3 + 1] = uint8_t((i * 7) % 64);
        rgb[i * 3 + 2] = uint8_t(63 - i % 64);
    }
    return rgb;
}

double lightOf(uint8_t v) {
    return std::pow(v / 255.0, 2.2);
}
} // namespace

// Each pixel from its own row position, column and stripe: the row plan, the copies, the
// stripes' order, the column mapping and the packing must all agree with it, at heights whose
// lines are 3.6, 4 and 5.4 rows tall, widths that are whole multiples of the page's (whose page
// pixels start on every stripe) and widths that are not and end inside a stripe triple.
TEST(CrtLook, LookupsEqualTheBeamComputedPerPixel) {
    std::vector<uint8_t> page(PAGE_BYTES);
    for (int i = 0; i < PAGE_BYTES; ++i) page[size_t(i)] = uint8_t((i * 37 + i / 320 * 11) % 256);
    std::array<uint8_t, 768> rgb = rampRegisters();
    CrtConverter crt;
    crt.build(rgb, PixelLayout{});
    struct Size {
        int width, height;
    };
    for (Size s :
         {Size{960, 720}, Size{1280, 800}, Size{1067, 800}, Size{1600, 1080}, Size{1441, 1080}}) {
        int pitch = s.width * 4 + 8;
        std::vector<uint8_t> out(size_t(pitch) * size_t(s.height), 0xAB);
        crt.convert(page.data(), out.data(), pitch, s.width, s.height);
        int wrong = 0;
        for (int y = 0; y < s.height && wrong < 5; ++y) {
            double centre = (y + 0.5) * SCREEN_HEIGHT / s.height;
            int line = int(centre);
            int level = int(std::lround(std::abs(centre - line - 0.5) * CRT_LEVEL_STEPS));
            const uint8_t* row = out.data() + size_t(y) * size_t(pitch);
            for (int x = 0; x < s.width; ++x) {
                uint8_t index = page[size_t(line * SCREEN_WIDTH + x * SCREEN_WIDTH / s.width)];
                uint32_t want = 0xFF000000u;
                for (int c = 0; c < 3; ++c)
                    want |= uint32_t(crtChannel(level, x % 3 == c,
                                                widened(rgb[size_t(index) * 3 + size_t(c)])))
                            << (16 - 8 * c);
                uint32_t got = 0;
                std::memcpy(&got, row + size_t(x) * 4, 4);
                if (got != want && ++wrong <= 5)
                    ADD_FAILURE() << s.width << "x" << s.height << " at (" << x << ", " << y
                                  << "): " << std::hex << got << ", computed " << want;
            }
            for (int b = s.width * 4; b < pitch; ++b)
                ASSERT_EQ(row[b], 0xAB) << "byte " << b << " of row " << y << " written";
        }
    }
}

// A flat field keeps its light on average over a line and the three stripes, the gaps are
// darker than the line's centre, and black stays black.
TEST(CrtLook, BrightnessIsMadeUpAndTheGapsAreDark) {
    EXPECT_EQ(crtChannel(0, true, 0), 0);
    EXPECT_EQ(crtChannel(CRT_LEVELS - 1, false, 0), 0);
    for (uint8_t v6 : {8, 24, 40}) {
        uint8_t v = widened(v6);
        double sum = 0;
        int height = 720;
        for (int y = 0; y < height; ++y)
            for (int stripe = 0; stripe < 3; ++stripe)
                sum += lightOf(crtChannel(crtRow(y, height).level, stripe == 0, v));
        double mean = sum / (height * 3);
        EXPECT_NEAR(mean / lightOf(v), 1.0, 0.03) << "value " << int(v);
        EXPECT_LT(crtChannel(CRT_LEVELS - 1, true, v), crtChannel(0, true, v) / 2)
            << "value " << int(v);
    }
}
