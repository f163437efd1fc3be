// test_scaled_picture.cpp -- colour expansion, page conversion and the scaled picture
#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "host/colour.h"
#include "host/scaled_picture.h"

// Checks the way from palette-indexed 320x200 pages to 32-bit pixels: widening colour components,
// converting a page at its own size, scaling it into a rectangle, and redoing only changed rows.
// Output buffers start filled with 0xAB, so a write outside the expected area shows up. The
// partial conversion is judged against the full one, which the test before it compares with a
// plain per-pixel formula.
TEST(ScaledPicture, SixBitComponentsWidenToEightBits) {
    // The expected values are four times the component plus its top two bits: 16 gives 64 + 1, and
    // 63 gives 252 + 3, so full intensity reaches 255.
    const int cases[][2] = {{0, 0}, {1, 4}, {15, 60}, {16, 65}, {32, 130}, {62, 251}, {63, 255}};
    for (auto& c : cases) EXPECT_EQ(widenComponent(uint8_t(c[0])), c[1]) << c[0];
}

TEST(ScaledPicture, PageConvertsRowByRowIntoPitchedPixels) {
    ColourLookup lookup;
    // Each entry repeats its index in the three low bytes, so a wrong pixel tells which index it
    // was looked up from: 9 becomes 0xC0090909.
    for (int i = 0; i < 256; ++i) lookup.colour[i] = 0xC0000000u | uint32_t(i * 0x10101);
    std::vector<uint8_t> page(PAGE_BYTES, 0);
    page[0] = 1;
    page[7] = 2;
    page[8] = 3;
    page[320 + 319] = 255;
    page[199 * 320 + 100] = 9;
    const int pitch = 1300; // 1280 bytes of pixels and 20 of padding
    std::vector<uint8_t> out(size_t(pitch) * 200, 0xAB);
    convertPage(page.data(), lookup, out.data(), pitch);
    auto at = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, &out[size_t(y) * pitch + size_t(x) * 4], 4);
        return v;
    };
    EXPECT_EQ(at(0, 0), 0xC0010101u);
    EXPECT_EQ(at(1, 0), 0xC0000000u);
    EXPECT_EQ(at(7, 0), 0xC0020202u);
    EXPECT_EQ(at(8, 0), 0xC0030303u);
    EXPECT_EQ(at(319, 1), 0xC0FFFFFFu);
    EXPECT_EQ(at(100, 199), 0xC0090909u);
    EXPECT_EQ(at(101, 199), 0xC0000000u);
    EXPECT_EQ(out[1280], 0xAB); // padding is left alone
    // This is the last byte of the buffer, the end of the padding after row 199.
    EXPECT_EQ(out[size_t(pitch) * 199 + 1299], 0xAB);
}

TEST(ScaledPicture, ScaledConversionFillsOnlyItsRectangleNearestNeighbour) {
    ColourLookup lookup;
    for (int i = 0; i < 256; ++i) lookup.colour[i] = 0xFF000000u | uint32_t(i);
    std::vector<uint8_t> page(PAGE_BYTES);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) page[size_t(y) * 320 + size_t(x)] = uint8_t(x + y);
    struct Case {
        PictureRect dest;
    } cases[] = {{{0, 0, 320, 200}}, {{3, 2, 960, 720}},   {{1, 1, 400, 240}},
                 {{5, 0, 100, 60}},  {{0, 1, 1920, 1440}}, {{2, 0, 1280, 800}}};
    for (const Case& c : cases) {
        // Leaves three columns and two rows beyond the rectangle, so that overruns to the right
        // and below land in pixels the loop inspects.
        int w = c.dest.x + c.dest.w + 3, h = c.dest.y + c.dest.h + 2, pitch = w * 4 + 8;
        std::vector<uint8_t> out(size_t(pitch) * size_t(h), 0xAB);
        ScaledConverter conv;
        conv.convert(page.data(), lookup, out.data(), pitch, c.dest);
        // Mismatches are counted and reported once a case; an expectation per pixel could print
        // millions of failures at 1920x1440.
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t v;
                std::memcpy(&v, &out[size_t(y) * size_t(pitch) + size_t(x) * 4], 4);
                bool inside = x >= c.dest.x && x < c.dest.x + c.dest.w && y >= c.dest.y &&
                              y < c.dest.y + c.dest.h;
                uint32_t want = 0xABABABABu;
                if (inside) {
                    // Integer division picks the source pixel at or before the exact position. At
                    // 960x720, column offsets 0 to 2 show source column 0 and offset 3 shows
                    // column 1; row offset 3 gives 600 / 720 = 0 and offset 4 gives 800 / 720 = 1.
                    int sx = (x - c.dest.x) * 320 / c.dest.w, sy = (y - c.dest.y) * 200 / c.dest.h;
                    want = 0xFF000000u | uint8_t(sx + sy);
                }
                wrong += v != want;
            }
        EXPECT_EQ(wrong, 0) << c.dest.w << "x" << c.dest.h;
    }
}

TEST(ScaledPicture, OnlyTheRowsThatChangedAreConvertedAgainAndTheirBandsReturned) {
    ColourLookup lookup;
    for (int i = 0; i < 256; ++i) lookup.colour[i] = 0xFF000000u | uint32_t(i);
    std::vector<uint8_t> before(PAGE_BYTES, 1), page(PAGE_BYTES, 1);
    // Source rows 0, 5 and 6, and 199 change: three bands.
    for (int y : {0, 5, 6, 199}) page[size_t(y) * 320 + 7] = 9;
    struct Case {
        PictureRect dest;
        // Rows count from the top of the output, dest.y included. With y = 3 and 720 rows, source
        // rows 5 and 6 fill offsets 18 to 25, hence {21, 8}; source row 199 fills offsets 717 to
        // 719, hence {720, 3}. At 100 rows only even source rows are shown, so row 6 appears at 3.
        std::vector<std::pair<int, int>> rows; // each band's first output row and height
    } cases[] = {
        {{0, 0, 320, 200}, {{0, 1}, {5, 2}, {199, 1}}},
        {{4, 3, 960, 720}, {{3, 4}, {21, 8}, {720, 3}}}, // 3.6 output rows a source row
        {{0, 0, 640, 100}, {{0, 1}, {3, 1}}},            // rows 5 and 199 are not shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest.h);
        int w = c.dest.x + c.dest.w, h = c.dest.y + c.dest.h, pitch = w * 4;
        std::vector<uint8_t> out(size_t(pitch) * size_t(h), 0xAB);
        ScaledConverter conv;
        // The list is held by reference and read again after conv.convert() below, so the row
        // checks rely on that call leaving it unchanged.
        const std::vector<PictureRect>& bands =
            conv.convertChanged(page.data(), before.data(), lookup, out.data(), pitch, c.dest);
        std::vector<std::pair<int, int>> got;
        for (const PictureRect& b : bands) {
            EXPECT_EQ(b.x, c.dest.x);
            EXPECT_EQ(b.w, c.dest.w);
            got.emplace_back(b.y, b.h);
        }
        EXPECT_EQ(got, c.rows);
        // Written: exactly the bands' rows, each as the whole conversion writes it.
        std::vector<uint8_t> whole(out.size(), 0xAB);
        conv.convert(page.data(), lookup, whole.data(), pitch, c.dest);
        for (int y = 0; y < h; ++y) {
            bool inBand = std::any_of(bands.begin(), bands.end(), [&](const PictureRect& b) {
                return y >= b.y && y < b.y + b.h;
            });
            const uint8_t* row = &out[size_t(y) * size_t(pitch)];
            // Whole rows can be compared, left margin included, because both buffers began as 0xAB
            // and neither conversion may touch the margin.
            bool asWhole = std::memcmp(row, &whole[size_t(y) * size_t(pitch)], size_t(pitch)) == 0;
            bool untouched = std::all_of(row, row + pitch, [](uint8_t v) { return v == 0xAB; });
            EXPECT_TRUE(inBand ? asWhole : untouched) << "row " << y;
        }
    }
}
