// test_blit.cpp -- the five blitters: the per-pixel reference, the rules, clipping, bad banks
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <span>
#include <utility>

#include "display/sorted_rows.h"
#include "display/trimmed_image.h"
#include "sprite_fixtures.h"

using namespace fixtures;

namespace {

void draw(Mode m, uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t arg) {
    switch (m) {
    case Mode::Opaque:
        drawSpriteOpaque(dest, x, y, image);
        break;
    case Mode::Transparent:
        drawSpriteTransparent(dest, x, y, image);
        break;
    case Mode::Translucent:
        drawSpriteTranslucent(dest, x, y, image);
        break;
    case Mode::Silhouette:
        drawSpriteSilhouette(dest, x, y, image, arg);
        break;
    case Mode::Brightness:
        drawSpriteBrightness(dest, x, y, image, arg);
        break;
    }
}

constexpr Mode ALL_MODES[] = {Mode::Opaque, Mode::Transparent, Mode::Translucent, Mode::Silhouette,
                              Mode::Brightness};

int countNot(const uint8_t* page, uint8_t value) {
    return int(std::count_if(page, page + PAGE_BYTES, [&](uint8_t b) { return b != value; }));
}

} // namespace

// Sizes, positions (across every edge and anywhere in 16 bits), images larger than the surface,
// width fields with low bits set, banks that end early; images and surfaces against guard pages.
TEST(Blit, EveryModeMatchesThePerPixelReference) {
    onEveryPixelPath([] {
        std::mt19937 rng(1234);
        std::vector<uint8_t> before(PAGE_BYTES), expected(PAGE_BYTES);
        for (int n = 0; n < 1200; ++n) {
            int w = std::max(randomExtent(rng), 0), h = randomExtent(rng);
            int field = w * 8 + int(rng() % 8);
            int density = std::vector<int>{0, 300, 700, 1000}[rng() % 4];
            auto bytes =
                makeImage(w, h, randomPixels(rng, std::size_t(w) * std::max(h, 0), density), field);
            if (rng() % 4 == 0) bytes.resize(rng() % (bytes.size() + 1));
            Guarded image(bytes, n % 2 == 0);
            Guarded surface(PAGE_BYTES, n % 3 == 0);
            int16_t x = randomPosition(rng, w, SCREEN_WIDTH);
            int16_t y = randomPosition(rng, h, SCREEN_HEIGHT);
            int16_t arg = int16_t(rng());
            for (auto& b : before) b = uint8_t(rng());
            for (Mode m : ALL_MODES) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << int(m) << " w " << w << " h " << h << " bytes "
                             << bytes.size() << " at " << x << "," << y << " arg " << arg);
                std::copy(before.begin(), before.end(), surface.bytes());
                expected = before;
                draw(m, surface.bytes(), x, y, image.image(), arg);
                refBlit(m, expected.data(), x, y, image.image(), arg);
                ASSERT_EQ(std::memcmp(surface.bytes(), expected.data(), PAGE_BYTES), 0);
            }
        }
    });
}

// A batch draws what its mode's blitter draws for each sprite in turn: overlapping sprites in
// order, most wholly on the surface, some across its edges or past the end of their bank.
TEST(Blit, BatchesMatchThePerPixelReference) {
    using Batch = void (*)(uint8_t*, std::span<const PlacedSprite>);
    const std::pair<Mode, Batch> batches[] = {{Mode::Opaque, &drawSpritesOpaque},
                                              {Mode::Transparent, &drawSpritesTransparent},
                                              {Mode::Translucent, &drawSpritesTranslucent}};
    onEveryPixelPath([&] {
        std::mt19937 rng(77);
        std::vector<uint8_t> expected(PAGE_BYTES);
        for (int round = 0; round < 60; ++round) {
            std::deque<Guarded> images; // Guarded stays where it is made
            std::vector<PlacedSprite> sprites;
            for (int n = 0; n < 12; ++n) {
                int w = int(rng() % 70), h = int(rng() % 40) - 2;
                auto bytes = makeImage(
                    w, h, randomPixels(rng, std::size_t(w) * std::max(h, 0), int(rng() % 1001)));
                if (rng() % 6 == 0) bytes.resize(rng() % (bytes.size() + 1));
                images.emplace_back(bytes, n % 2 == 0);
                const bool inside = rng() % 4 != 0;
                sprites.push_back(
                    {images.back().image(),
                     inside ? int16_t(rng() % std::max(1, SCREEN_WIDTH - w + 1))
                            : randomPosition(rng, w, SCREEN_WIDTH),
                     inside ? int16_t(rng() % std::max(1, SCREEN_HEIGHT - std::max(h, 0) + 1))
                            : randomPosition(rng, h, SCREEN_HEIGHT)});
            }
            Guarded surface(PAGE_BYTES, round % 2 == 0);
            for (const auto& [mode, batch] : batches) {
                SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " round " << round);
                for (std::size_t i = 0; i < PAGE_BYTES; ++i) expected[i] = uint8_t(rng());
                std::copy(expected.begin(), expected.end(), surface.bytes());
                batch(surface.bytes(), sprites);
                for (const PlacedSprite& p : sprites)
                    refBlit(mode, expected.data(), p.x, p.y, p.image, 0);
                ASSERT_EQ(std::memcmp(surface.bytes(), expected.data(), PAGE_BYTES), 0);
            }
        }
    });
}

// Sorted rows draw what the transparent batch draws, and on a surface of 0 what the opaque one
// draws for tiles in their own 16 x 16 cells: rows with every pixel set, some and none, sprites
// that overlap (transparent only) or cross the edges, taller than the surface, not sorted (other
// widths, banks that end early) or given without their rows.
TEST(Blit, SortedRowsDrawWhatTheBatchesDraw) {
    onEveryPixelPath([&] {
        std::mt19937 rng(78);
        std::vector<uint8_t> expected(PAGE_BYTES);
        for (int round = 0; round < 80; ++round) {
            const bool onClear = round % 2 == 0;
            std::deque<Guarded> images; // Guarded stays where it is made
            std::deque<SortedRows> rows;
            std::vector<PlacedSprite> sprites;
            std::vector<const SortedRows*> sorted;
            const int fine = int(rng() % 16);
            for (int cell = 0; cell < 60; ++cell) {
                const int w = rng() % 4 == 0 ? int(rng() % 20) : 16;
                const int h = onClear ? int(rng() % 18) - 1 : int(rng() % 60) - 1;
                std::vector<uint8_t> pixels =
                    randomPixels(rng, std::size_t(w) * std::max(h, 0), int(rng() % 300));
                for (int row = 0; row < h; ++row) { // as scenery tiles have, whole rows of each
                    const int kind = int(rng() % 3);
                    if (kind < 2) std::fill_n(pixels.begin() + row * w, w, kind == 0 ? 0 : 0x5A);
                }
                auto bytes = makeImage(w, h, pixels);
                if (rng() % 8 == 0) bytes.resize(rng() % (bytes.size() + 1));
                images.emplace_back(bytes, cell % 2 == 0);
                rows.push_back(sortRows(images.back().image()));
                sorted.push_back(rng() % 8 == 0 ? nullptr : &rows.back());
                const int column = int(rng() % 22) - 1, row = int(rng() % 13);
                const int y = onClear          ? 16 * row
                              : rng() % 3 == 0 ? SCREEN_HEIGHT - h + int(rng() % 3) - 1 // the edge
                                               : int(rng() % 240) - 20;
                sprites.push_back({images.back().image(), int16_t(16 * column - fine), int16_t(y)});
            }
            if (onClear) { // one sprite to a cell: the last one placed there
                std::vector<PlacedSprite> apartSprites;
                std::vector<const SortedRows*> apartSorted;
                for (std::size_t i = 0; i < sprites.size(); ++i) {
                    bool later = false;
                    for (std::size_t j = i + 1; j < sprites.size(); ++j)
                        later =
                            later || (sprites[j].x == sprites[i].x && sprites[j].y == sprites[i].y);
                    if (later) continue;
                    apartSprites.push_back(sprites[i]);
                    apartSorted.push_back(sorted[i]);
                }
                sprites = apartSprites;
                sorted = apartSorted;
            }
            Guarded surface(PAGE_BYTES, round % 4 < 2);
            for (std::size_t i = 0; i < PAGE_BYTES; ++i) expected[i] = onClear ? 0 : uint8_t(rng());
            std::copy(expected.begin(), expected.end(), surface.bytes());
            if (onClear) {
                drawSortedOnClear(surface.bytes(), sprites, sorted);
                drawSpritesOpaque(expected.data(), sprites);
            } else {
                drawSortedTransparent(surface.bytes(), sprites, sorted);
                drawSpritesTransparent(expected.data(), sprites);
            }
            ASSERT_EQ(std::memcmp(surface.bytes(), expected.data(), PAGE_BYTES), 0)
                << "round " << round;
        }
    });
}

// In every mode but the opaque one an image cut down to its set pixels draws what the whole image
// draws, across the edges too; bytes the bank lacks count as 0, and an image of none is empty.
TEST(Blit, TrimmedImagesDrawWhatTheWholeImagesDraw) {
    std::mt19937 rng(79);
    std::vector<uint8_t> whole(PAGE_BYTES), cut(PAGE_BYTES);
    for (int n = 0; n < 400; ++n) {
        const int w = int(rng() % 70), h = int(rng() % 40) - 2;
        auto bytes = makeImage(w, h,
                               randomPixels(rng, std::size_t(w) * std::max(h, 0),
                                            std::vector<int>{0, 5, 100, 700}[rng() % 4]));
        if (rng() % 5 == 0) bytes.resize(rng() % (bytes.size() + 1));
        const SpriteImage image{bytes.data(), bytes.size()};
        const TrimmedImage t = trimImage(image);
        const int16_t x = int16_t(int(rng() % 440) - 80), y = int16_t(int(rng() % 300) - 50);
        for (Mode m : {Mode::Transparent, Mode::Translucent, Mode::Silhouette, Mode::Brightness}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(m) << " image " << n);
            for (auto& b : whole) b = uint8_t(rng());
            cut = whole;
            draw(m, whole.data(), x, y, image, 7);
            if (!t.bytes.empty())
                draw(m, cut.data(), int16_t(x + t.left), int16_t(y + t.top), t.image(), 7);
            ASSERT_EQ(whole, cut);
        }
    }
}

// Each rule through rows of several widths, so that every way a row can go is taken, and at the
// surface's last pixels, where a 16-byte step would run past the end; on every pixel path.
TEST(Blit, PerPixelRules) {
    struct Case {
        Mode mode;
        uint8_t s, d;
        int16_t arg;
        uint8_t expected;
    };
    const Case cases[] = {
        {Mode::Opaque, 0x00, 0x9B, 0, 0x00},          {Mode::Opaque, 0x37, 0x9B, 0, 0x37},
        {Mode::Transparent, 0x00, 0x9B, 0, 0x9B},     {Mode::Transparent, 0x37, 0x9B, 0, 0x37},
        {Mode::Translucent, 0x37, 0x9B, 0, 0x39},     {Mode::Translucent, 0x10, 0xA0, 0, 0x10},
        {Mode::Translucent, 0x10, 0x3F, 0, 0x17},     {Mode::Translucent, 0x00, 0x9B, 0, 0x9B},
        {Mode::Translucent, 0xFF, 0x0F, 0, 0xFF},     {Mode::Silhouette, 0x37, 0x9B, 0x010F, 0x0F},
        {Mode::Silhouette, 0x00, 0x9B, 0x010F, 0x9B}, {Mode::Brightness, 0x25, 0x9B, -10, 0x20},
        {Mode::Brightness, 0x25, 0x9B, 20, 0x2F},     {Mode::Brightness, 0x25, 0x9B, 3, 0x28},
        {Mode::Brightness, 0xF5, 0x9B, 20, 0xFF},     {Mode::Brightness, 0x05, 0x9B, -20, 0x00},
        {Mode::Brightness, 0x25, 0x9B, 0x00FF, 0x24}, {Mode::Brightness, 0x25, 0x9B, 0x0180, 0x20},
        {Mode::Brightness, 0x2E, 0x9B, 0x7F01, 0x2F}, {Mode::Brightness, 0x00, 0x9B, 5, 0x9B},
    };
    static uint8_t page[PAGE_BYTES];
    onEveryPixelPath([&] {
        for (const Case& c : cases)
            for (int w : {1, 7, 16, 37})
                for (bool corner : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " s " << int(c.s)
                                                    << " width " << w << " corner " << corner);
                    auto bytes = makeImage(w, 2, std::vector<uint8_t>(std::size_t(w) * 2, c.s));
                    int16_t x = int16_t(corner ? SCREEN_WIDTH - w : 3), y = corner ? 198 : 5;
                    std::fill(page, page + PAGE_BYTES, c.d);
                    draw(c.mode, page, x, y, {bytes.data(), bytes.size()}, c.arg);
                    for (int j = 0; j < 2; ++j)
                        for (int i = 0; i < w; ++i)
                            ASSERT_EQ(page[(y + j) * SCREEN_WIDTH + x + i], c.expected);
                    int changed = c.expected == c.d ? 0 : 2 * w;
                    EXPECT_EQ(countNot(page, c.d), changed);
                }
    });
}

TEST(Blit, ClipsToTheSurfaceEdges) {
    std::vector<uint8_t> pixels(100);
    for (int k = 0; k < 100; ++k)
        pixels[std::size_t(k)] = uint8_t(k + 1); // row j, column i: 10j+i+1
    auto tile = makeImage(10, 10, pixels);
    struct Case {
        int16_t x, y;
        int drawn;
        int col, row;     // a destination pixel
        uint8_t expected; // the source pixel it shows
    };
    const Case cases[] = {
        {319, 0, 10, 319, 0, 1},      {319, 0, 10, 319, 9, 91}, {-9, 0, 10, 0, 0, 10},
        {-10, 0, 0, 0, 0, 0},         {320, 0, 0, 0, 0, 0},     {0, 199, 10, 9, 199, 10},
        {0, 200, 0, 0, 0, 0},         {0, -10, 0, 0, 0, 0},     {0, -9, 10, 0, 0, 91},
        {-32768, -32768, 0, 0, 0, 0}, {32767, 50, 0, 0, 0, 0},  {5, 32767, 0, 0, 0, 0},
    };
    static uint8_t page[PAGE_BYTES];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        std::fill(page, page + PAGE_BYTES, 0);
        drawSpriteOpaque(page, c.x, c.y, {tile.data(), tile.size()});
        EXPECT_EQ(countNot(page, 0), c.drawn);
        if (c.drawn) { EXPECT_EQ(page[c.row * SCREEN_WIDTH + c.col], c.expected); }
    }
}

TEST(Blit, ImageLargerThanTheSurfaceShowsItsMiddle) {
    std::vector<uint8_t> pixels(400 * 250);
    for (int j = 0; j < 250; ++j)
        for (int i = 0; i < 400; ++i)
            pixels[std::size_t(j * 400 + i)] = uint8_t(1 + (i + 3 * j) % 255);
    auto big = makeImage(400, 250, pixels);
    static uint8_t page[PAGE_BYTES];
    drawSpriteOpaque(page, -40, -25, {big.data(), big.size()});
    for (int row = 0; row < SCREEN_HEIGHT; ++row)
        for (int col = 0; col < SCREEN_WIDTH; ++col)
            ASSERT_EQ(page[row * SCREEN_WIDTH + col], 1 + ((col + 40) + 3 * (row + 25)) % 255);
}

TEST(Blit, WidthFieldLowBitsAreIgnored) {
    auto thin = makeImage(1, 2, {5, 6}, 12);
    static uint8_t page[PAGE_BYTES];
    drawSpriteTransparent(page, 10, 10, {thin.data(), thin.size()});
    EXPECT_EQ(page[10 * SCREEN_WIDTH + 10], 5);
    EXPECT_EQ(page[11 * SCREEN_WIDTH + 10], 6);
    EXPECT_EQ(countNot(page, 0), 2);
}

// A header that promises more than the bank holds: what is there is drawn, what is missing is a
// pixel of value 0 (which the opaque mode writes). The bank ends at a guard page.
TEST(Blit, HeaderPromisingMoreThanTheBankHolds) {
    auto huge = makeImage(8191, 32767, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    struct Case {
        std::vector<uint8_t> bank;
        Mode mode;
        int16_t x, y;
        int changed;   // pixels no longer 0xEE
        int zeros;     // of those, pixels now 0
        uint8_t first; // the pixel at (0, 0)
    };
    const Case cases[] = {
        {huge, Mode::Transparent, 0, 0, 10, 0, 1},
        {huge, Mode::Opaque, 0, 0, PAGE_BYTES, PAGE_BYTES - 10, 1},
        {huge, Mode::Transparent, -5, 0, 5, 0, 6},
        {huge, Mode::Translucent, 0, -1, 0, 0, 0xEE},
        {huge, Mode::Opaque, 0, -1, PAGE_BYTES, PAGE_BYTES, 0},
        {{0x50, 0x00, 0x02}, Mode::Opaque, 0, 0, 20, 20, 0}, // height's high byte missing: 10 x 2
        {{0x50, 0x00, 0x02}, Mode::Silhouette, 0, 0, 0, 0, 0xEE},
        {{}, Mode::Opaque, 0, 0, 0, 0, 0xEE},
    };
    static uint8_t page[PAGE_BYTES];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank.size() << " mode " << int(c.mode)
                                        << " at " << c.x << "," << c.y);
        Guarded bank(c.bank, true);
        std::fill(page, page + PAGE_BYTES, 0xEE);
        draw(c.mode, page, c.x, c.y, bank.image(), 15);
        EXPECT_EQ(countNot(page, 0xEE), c.changed);
        EXPECT_EQ(PAGE_BYTES - countNot(page, 0), c.zeros);
        EXPECT_EQ(page[0], c.first);
    }
}
