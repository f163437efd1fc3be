// test_collide.cpp -- the two collision tests: the per-pixel reference, the values, bad banks
#include <algorithm>
#include <gtest/gtest.h>

#include "sprite_fixtures.h"

using namespace fixtures;

namespace {

// The result only borrows the vector's memory, so the vector must outlive its use. A temporary
// passed here lasts until the end of the full expression, which is enough for a direct call.
SpriteImage view(const std::vector<uint8_t>& bytes) {
    return {bytes.data(), bytes.size()};
}

std::vector<uint8_t> solid(int w, int h, uint8_t colour) {
    return makeImage(w, h, std::vector<uint8_t>(std::size_t(w * h), colour));
}

} // namespace

// Sparse and dense images and surfaces, so that the first contact falls anywhere or nowhere.
TEST(Collide, EveryTestMatchesThePerPixelReference) {
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 rng(99);
    const int densities[] = {0, 2, 30, 300, 1000};
    for (int n = 0; n < 1500; ++n) {
        // Widths are clamped because a negative one would wrap in the size_t product below.
        // Heights go into the header as drawn and are clamped only for the pixel count.
        int w1 = std::max(randomExtent(rng), 0), h1 = randomExtent(rng);
        int w2 = std::max(randomExtent(rng), 0), h2 = randomExtent(rng);
        // The header holds the width in bits. The 0 to 7 added here must not change the column
        // count: 128 to 135 all mean 16 columns.
        auto bytes1 = makeImage(
            w1, h1, randomPixels(rng, std::size_t(w1) * std::max(h1, 0), densities[rng() % 5]),
            w1 * 8 + int(rng() % 8));
        auto bytes2 = makeImage(
            w2, h2, randomPixels(rng, std::size_t(w2) * std::max(h2, 0), densities[rng() % 5]));
        // One bank in four is cut to a random length, which can be zero or end inside the 4-byte
        // header.
        if (rng() % 4 == 0) bytes1.resize(rng() % (bytes1.size() + 1));
        if (rng() % 4 == 0) bytes2.resize(rng() % (bytes2.size() + 1));
        // The flag true puts the bytes' end against a guard page. The divisors 2, 3 and 5 share no
        // factor, so 30 rounds in a row go through each combination of placements.
        Guarded image1(bytes1, n % 2 == 0), image2(bytes2, n % 3 == 0);
        Guarded surface(randomPixels(rng, PAGE_BYTES, densities[rng() % 5]), n % 5 < 2);

        int16_t x1 = randomPosition(rng, w1, SCREEN_WIDTH);
        int16_t y1 = randomPosition(rng, h1, SCREEN_HEIGHT);
        SCOPED_TRACE(testing::Message() << "image1 " << w1 << "x" << h1 << " (" << bytes1.size()
                                        << " bytes) at " << x1 << "," << y1);
        ASSERT_EQ(collideSpritePage(surface.bytes(), x1, y1, image1.image()),
                  refCollidePage(surface.bytes(), x1, y1, image1.image()));

        // Overlap needs an offset above -w2 and below w1, so the range runs from a clear gap on
        // one side to a gap on the other. Widths 8 and 4 give offsets -6 to 10, of which -3 to 7
        // overlap.
        int16_t x2 = int16_t(x1 + std::uniform_int_distribution<int>(-w2 - 2, w1 + 2)(rng));
        int16_t y2 = int16_t(y1 + std::uniform_int_distribution<int>(-std::max(h2, 0) - 2,
                                                                     std::max(h1, 0) + 2)(rng));
        if (rng() % 8 == 0) x2 = int16_t(rng());
        SCOPED_TRACE(testing::Message() << "image2 " << w2 << "x" << h2 << " (" << bytes2.size()
                                        << " bytes) at " << x2 << "," << y2);
        ASSERT_EQ(collideSprites(x1, y1, image1.image(), x2, y2, image2.image()),
                  refCollideSprites(x1, y1, image1.image(), x2, y2, image2.image()));

        // On the surface only: image1 against a clear page that holds image2.
        std::vector<uint8_t> holding(PAGE_BYTES, 0);
        refBlit(Mode::Transparent, holding.data(), x2, y2, image2.image(), 0);
        // The page test sign-extends its colour, while this one returns it unsigned, so the
        // reference goes through uint8_t: 200 arrives as -56 and becomes 200 again.
        ASSERT_EQ(collideSpritesOnSurface(x1, y1, image1.image(), x2, y2, image2.image()),
                  int16_t(uint8_t(refCollidePage(holding.data(), x1, y1, image1.image()))));
    }
}

TEST(Collide, SpriteAgainstSprite) {
    // Image2: solid 8 x 8 of colour 3, its top-left 42h, its last column 0C8h (200).
    std::vector<uint8_t> p2(64, 3);
    p2[0] = 0x42;
    for (int j = 0; j < 8; ++j) p2[std::size_t(j * 8 + 7)] = 200;
    auto image2 = makeImage(8, 8, p2);
    // Image1: 8 x 20, non-zero only in rows 5, 6 and 14.
    std::vector<uint8_t> p1(160, 0);
    // With image1 at y 54 and image2 at 60, row r meets image2's row r - 6. Rows 5 and 14 fall on
    // -1 and 8, just outside, while row 6 meets row 0.
    for (int row : {5, 14}) p1[std::size_t(row * 8 + 2)] = 1;
    p1[6 * 8 + 4] = 1;
    auto tall = makeImage(8, 20, p1);
    std::vector<uint8_t> tallWithout6 = tall;
    // The offset skips the 4 header bytes, then goes to row 6, column 4.
    tallWithout6[4 + 6 * 8 + 4] = 0;
    // Checkerboards that never share a non-zero place.
    std::vector<uint8_t> even(256), odd(256);
    // k >> 4 is the row, and k has the parity of its column. So k = 17, row 1 and column 1, goes
    // to even.
    for (int k = 0; k < 256; ++k) (((k >> 4) + k) % 2 ? odd : even)[std::size_t(k)] = 9;
    auto evenImage = makeImage(16, 16, even), oddImage = makeImage(16, 16, odd);

    struct Case {
        const char* what;
        std::vector<uint8_t> image1;
        int16_t x1, y1;
        std::vector<uint8_t> image2;
        int16_t x2, y2;
        int16_t expected;
    };
    const Case cases[] = {
        {"same place: image2's top-left", solid(8, 8, 5), 50, 60, image2, 50, 60, 0x42},
        {"touching, not overlapping", solid(8, 8, 5), 58, 60, image2, 50, 60, 0},
        {"one column of overlap: image2's last", solid(8, 8, 5), 57, 60, image2, 50, 60, 200},
        {"image1's rows above and below are not compared", tallWithout6, 50, 54, image2, 50, 60, 0},
        {"image1's row 6 meets image2's row 0", tall, 50, 54, image2, 50, 60, 3},
        {"overlapping only where one is empty", evenImage, 0, 0, oddImage, 0, 0, 0},
        {"offset by one column they meet", evenImage, 1, 0, oddImage, 0, 0, 9},
        {"far apart in 16 bits", solid(8, 8, 5), -32768, 0, image2, 32760, 0, 0},
        {"a zero-height image never collides", solid(8, 0, 5), 0, 0, image2, 0, 0, 0},
        {"nor does one of zero width", makeImage(0, 8, {}, 7), 0, 0, image2, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collideSprites(c.x1, c.y1, view(c.image1), c.x2, c.y2, view(c.image2)),
                  c.expected)
            << c.what;
}

TEST(Collide, SpriteAgainstPage) {
    static uint8_t page[PAGE_BYTES];
    auto block = solid(4, 3, 1);
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint8_t>> marks; // surface offset, colour
        int16_t x, y;
        int16_t expected;
    };
    // The edge marks sit where an unclipped read would land. For x = -2, offset 100 * 320 - 1 is
    // really (319, 99); for x = 318, offset 101 * 320 is where (320, 100) would fall.
    const Case cases[] = {
        {"colour 15", {{101 * 320 + 102, 15}}, 100, 100, 15},
        {"colour 200 comes back sign-extended", {{101 * 320 + 102, 200}}, 100, 100, -56},
        {"scan order: row 0's 9 before row 1's 7",
         {{101 * 320 + 100, 7}, {100 * 320 + 103, 9}},
         100,
         100,
         9},
        {"contact only beyond the left edge",
         {{100 * 320 - 1, 15}, {101 * 320 - 1, 15}},
         -2,
         100,
         0},
        {"contact only beyond the right edge", {{101 * 320, 15}, {102 * 320, 15}}, 318, 100, 0},
        {"the pixel at the surface's last byte", {{PAGE_BYTES - 1, 128}}, 316, 197, -128},
        {"nothing under the image", {{100 * 320 + 104, 15}}, 100, 100, 0},
    };
    for (const Case& c : cases) {
        // Marks left by the previous case would otherwise count as contacts in this one.
        std::fill(page, page + PAGE_BYTES, 0);
        for (auto [at, colour] : c.marks) page[at] = colour;
        EXPECT_EQ(collideSpritePage(page, c.x, c.y, view(block)), c.expected) << c.what;
    }
    // Against collideSprites the same colour is unsigned.
    EXPECT_EQ(collideSprites(0, 0, view(block), 0, 0, view(solid(2, 2, 200))), 200);
}

// Off the surface no pixel is read: the surface here cannot be read at all.
TEST(Collide, OffTheSurfaceReadsNothing) {
    Guarded unreadable(PAGE_BYTES, true);
    // A result of 0 alone would not show that no pixel was read; with access forbidden, a stray
    // read faults.
    unreadable.forbid();
    auto block = solid(16, 16, 1);
    for (auto [x, y] :
         {std::pair<int16_t, int16_t>{320, 0}, {-16, 0}, {0, 200}, {0, -16}, {-32768, 32767}})
        EXPECT_EQ(collideSpritePage(unreadable.bytes(), x, y, view(block)), 0);
}

// Pixels a header promises but the bank does not hold are empty; the banks end at guard pages.
TEST(Collide, HeaderPromisingMoreThanTheBankHolds) {
    std::vector<uint8_t> p(20, 0);
    p[19] = 0x33; // image column 3, row 1 of a 16-wide image
    // The header promises 256 pixels and 20 are held: row 0 and four columns of row 1. The marked
    // pixel is the last one held, so stopping a byte early would miss it.
    Guarded short2(makeImage(16, 16, p), true);
    Guarded short1(makeImage(16, 16, p), true);
    auto full = solid(16, 16, 1);
    EXPECT_EQ(collideSprites(0, 0, view(full), 0, 0, short2.image()), 0x33);
    EXPECT_EQ(collideSprites(0, 0, view(full), 0, 15, short2.image()), 0);
    // The colour returned is image2's, here 1, although image1's 0x33 decides where they meet.
    EXPECT_EQ(collideSprites(0, 0, short1.image(), 0, 0, view(full)), 1);
    // Moved down by 2, image1's held rows 0 and 1 face image2's rows 2 and 3, which its bank
    // lacks.
    EXPECT_EQ(collideSprites(0, 2, short1.image(), 0, 0, short2.image()), 0);

    static uint8_t page[PAGE_BYTES];
    std::fill(page, page + PAGE_BYTES, 7);
    EXPECT_EQ(collideSpritePage(page, 0, 0, short1.image()), 7);
    // At y = -2 both rows that hold pixels lie above the surface, and the rows on it are missing
    // from the bank.
    EXPECT_EQ(collideSpritePage(page, 0, -2, short1.image()), 0);
    Guarded headerOnly(std::vector<uint8_t>{0x80, 0x00, 0x10, 0x00}, true);
    EXPECT_EQ(collideSpritePage(page, 0, 0, headerOnly.image()), 0);
}
