// test_font.cpp -- text and number lines drawn with a font of solid glyphs, one colour per image
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

#include "display/page.h"
#include "font/text.h"
#include "game/main_loop.h"
#include "tests/bank_fixture.h"

namespace {
struct Glyph {
    int w, h;
    uint8_t colour;
};

// The bank and its index belong together. The name given to the index matters: the run-time error
// for a missing glyph quotes it.
struct Font {
    FontTable bank{"fontBank"};
    FontTable index{"fontIndex"};
};

// Image k is glyphs[k - 1], a solid rectangle.
Font buildFont(const std::vector<Glyph>& glyphs) {
    std::vector<TestImage> images;
    for (const Glyph& g : glyphs) images.push_back(solidImage(g.w, g.h, g.colour));
    Font f;
    buildBank(f.bank, f.index, images);
    return f;
}

// `count` glyphs; image k is 3 + k % 4 wide, 2 + k % 3 high, in colour k, unless overridden.
Font standardFont(int count, const std::map<int, Glyph>& overrides = {}) {
    // With at most 224 images every colour fits in a byte and differs from the others, so a pixel
    // tells which glyph drew it. Image 39, for example, is 3 + 3 = 6 wide and 2 + 0 = 2 high.
    std::vector<Glyph> glyphs;
    for (int k = 1; k <= count; ++k) {
        auto o = overrides.find(k);
        glyphs.push_back(o != overrides.end() ? o->second
                                              : Glyph{3 + k % 4, 2 + k % 3, uint8_t(k)});
    }
    return buildFont(glyphs);
}

// Both ends are included, so 0 to 34 gives 35 values. They are ints so that a failure prints
// numbers instead of characters.
std::vector<int> row(const uint8_t* surface, int y, int x0, int x1) {
    std::vector<int> v;
    for (int x = x0; x <= x1; ++x) v.push_back(surface[320 * y + x]);
    return v;
}

// Spells out (value, count) pairs: {39, 6}, {81, 4} becomes six 39s and then four 81s.
std::vector<int> repeat(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> v;
    for (auto [value, n] : runs) v.insert(v.end(), std::size_t(n), value);
    return v;
}

// Colour 0 is dropped as background, so this suits pages that were cleared to 0.
std::set<int> coloursOn(const uint8_t* surface) {
    std::set<int> s(surface, surface + PAGE_BYTES);
    s.erase(0);
    return s;
}

// The page is static and shared by the tests, hence the clearing before each one.
struct FontTest : ::testing::Test {
    alignas(64) static inline uint8_t surface[PAGE_BYTES];
    void SetUp() override { fillPage(surface, 0); }
};
} // namespace

TEST(FontNumbers, GroupedByThousands) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {16843009, "16,843,009"},
        {2147483647, "2,147,483,647"},
        {-100, "-100"},
        {-1000, "-1,000"},
        {-100000, "-100,000"},
        {-2147483647 - 1, "-2,147,483,648"},
    };
    // -100 checks that no comma follows the sign. The last value is the least 32-bit integer,
    // which has no positive counterpart in 32 bits, so simply negating it would overflow.
    for (auto [n, text] : cases) EXPECT_EQ(formatGroupedNumber(n), text) << n;
}

TEST_F(FontTest, StatusLineForSixtyDrawsItsSevenGlyphsLeftToRight) {
    Font f = standardFont(224);
    drawText(surface, 0, 176, statusLineText(60), 0, f.bank, f.index);
    // F p s : space 6 0 are images 39 81 84 27 1 23 17, 6 4 3 6 4 6 4 pixels wide.
    EXPECT_EQ(row(surface, 176, 0, 34),
              repeat({{39, 6}, {81, 4}, {84, 3}, {27, 6}, {1, 4}, {23, 6}, {17, 4}, {0, 2}}));
    EXPECT_EQ(row(surface, 175, 0, 34), repeat({{0, 35}}));
    // Each image has its own colour, so this set shows that no other glyph was drawn anywhere on
    // the page.
    EXPECT_EQ(coloursOn(surface), (std::set<int>{1, 17, 23, 27, 39, 81, 84}));
}

TEST_F(FontTest, CentringSumsWidthsIn16BitsAndTruncates) {
    Font f = buildFont({{8, 2, 1},      // space
                        {50, 2, 2},     // !
                        {1, 2, 3},      // "
                        {320, 2, 4},    // #
                        {3, 2, 5},      // $
                        {4095, 1, 6}}); // %, width field 32760
    struct Case {
        const char* text;
        int16_t x, centre;
        std::vector<std::pair<int, int>> pixels; // (column, colour) on row 20
    };
    const Case cases[] = {
        {"!!", 0, -1, {{109, 0}, {110, 2}, {209, 2}, {210, 0}}}, // 100 wide: (320 - 100) \ 2
        {"\"#", 0, -1, {{0, 3}, {1, 4}, {319, 4}}},              // 321: -1 \ 2 truncates to 0
        {"$#", 0, -1, {{0, 5}, {1, 5}, {2, 4}}},                 // 323: starts at -1
        {"%%", 0, -1, {{160, 0}, {161, 6}, {319, 6}}},           // 65520 wraps to -16: -2 wide
        {"!!", 7, 1, {{6, 0}, {7, 2}, {106, 2}, {107, 0}}},      // only -1 centres
        {"!!", 7, 0, {{6, 0}, {7, 2}, {106, 2}, {107, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fillPage(surface, 0);
        drawText(surface, c.x, 20, c.text, c.centre, f.bank, f.index);
        for (auto [col, colour] : c.pixels) EXPECT_EQ(surface[320 * 20 + col], colour) << col;
    }
}

TEST_F(FontTest, FixedAdvanceIsTheSpaceWidthWhateverTheGlyph) {
    // Space 8, W (image 56) 12 and I (image 42) 4: the glyphs overlap and leave a gap.
    Font f = standardFont(100, {{1, {8, 2, 1}}, {56, {12, 2, 56}}, {42, {4, 2, 42}}});
    drawTextFixed(surface, 10, 0, "WIW", 0, f.bank, f.index);
    EXPECT_EQ(row(surface, 0, 9, 38), repeat({{0, 1}, {56, 8}, {42, 4}, {0, 4}, {56, 12}, {0, 1}}));

    // 16,843,009 centred: 10 characters x 8 = 80, so from x 120, one glyph every 8 pixels.
    fillPage(surface, 0);
    drawNumber(surface, 0, 0, 16843009, -1, f.bank, f.index);
    // The last digit, the tenth character, starts at 120 + 9 x 8 = 192. Its image 26 is 5 wide, so
    // it ends at 196.
    const std::pair<int, int> pixels[] = {{119, 0},  {120, 18}, {128, 23}, {136, 13},
                                          {144, 25}, {192, 26}, {196, 26}, {197, 0}};
    for (auto [col, colour] : pixels) EXPECT_EQ(surface[col], colour) << col;
}

TEST_F(FontTest, ALineRunningPastThe16BitRangeDoesNotWrapBackOntoTheSurface) {
    // Advance 4095: the seventeenth glyph's pen is 100 + 16 x 4095 = 65620, which in 16 bits
    // would be column 84.
    Font f = standardFont(100, {{1, {4095, 1, 1}}});
    // The first B already starts at column 4195, beyond the right edge. A wrapped pen would put
    // the last B, colour 35, at column 84, and the colour set would show it.
    drawTextFixed(surface, 100, 0, "A" + std::string(16, 'B'), 0, f.bank, f.index);
    EXPECT_EQ(surface[100], 34);
    EXPECT_EQ(coloursOn(surface), std::set<int>{34});
}

TEST_F(FontTest, EachOperationUsesItsAdvanceAndItsBlitter) {
    // The digit 1 (image 18) is 3 wide in colour 37h over a page of 9Bh; the space is 5 wide.
    Font f = standardFont(30, {{1, {5, 2, 1}}, {18, {3, 2, 0x37}}});
    // The high digit of the glyph's colour stays and only the low one changes: over the page's Bh,
    // 7 averages to (7 + 11) / 2 = 9, and the delta gives 7 - 5 = 2.
    const int T = 0x37, L = 0x39, D = 0x32, B = 0x9B; // transparent, translucent, delta -5
    struct Case {
        const char* op;
        std::function<void()> draw;
        std::vector<int> pixels; // row 0, columns 0..8
    };
    // Two digits of width 3 fill columns 0 to 5 when each advances by its own width. At the
    // space's width of 5 the second starts at column 5, leaving 3 and 4 as page. The number forms
    // use the fixed advance.
    const Case cases[] = {
        {"drawText",
         [&] { drawText(surface, 0, 0, "11", 0, f.bank, f.index); },
         {T, T, T, T, T, T, B, B, B}},
        {"drawTextFixed",
         [&] { drawTextFixed(surface, 0, 0, "11", 0, f.bank, f.index); },
         {T, T, T, B, B, T, T, T, B}},
        {"drawTextFixedTranslucent",
         [&] { drawTextFixedTranslucent(surface, 0, 0, "11", 0, f.bank, f.index); },
         {L, L, L, B, B, L, L, L, B}},
        {"drawTextBright",
         [&] { drawTextBright(surface, 0, 0, "11", 0, -5, f.bank, f.index); },
         {D, D, D, D, D, D, B, B, B}},
        {"drawTextTranslucent",
         [&] { drawTextTranslucent(surface, 0, 0, "11", 0, f.bank, f.index); },
         {L, L, L, L, L, L, B, B, B}},
        {"drawNumber",
         [&] { drawNumber(surface, 0, 0, 11, 0, f.bank, f.index); },
         {T, T, T, B, B, T, T, T, B}},
        {"drawNumberBright",
         [&] { drawNumberBright(surface, 0, 0, 11, 0, -5, f.bank, f.index); },
         {D, D, D, B, B, D, D, D, B}},
        {"drawNumberTranslucent",
         [&] { drawNumberTranslucent(surface, 0, 0, 11, 0, f.bank, f.index); },
         {L, L, L, B, B, L, L, L, B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        fillPage(surface, B);
        c.draw();
        EXPECT_EQ(row(surface, 0, 0, 8), c.pixels);
    }
}

TEST_F(FontTest, ACharacterWithoutAGlyphStopsTheLineAfterTheGlyphsBeforeIt) {
    Font f = standardFont(100); // codes 32..131
    struct Case {
        const char* what;
        std::function<void()> draw;
        long image; // the index entry that was asked for
        std::set<int> drawn;
    };
    const Case cases[] = {
        {"code 31",
         [&] {
             // The literal is split because C is a hex digit: written together, the escape would
             // run on as \x1fC.
             drawText(surface, 0, 0,
                      "AB\x1f"
                      "C",
                      0, f.bank, f.index);
         },
         0,
         {34, 35}},
        {"past the last glyph",
         [&] {
             drawText(surface, 0, 0,
                      "AB\x84"
                      "C",
                      0, f.bank, f.index);
         },
         101,
         {34, 35}},
        {"centred proportional: found while measuring",
         [&] { drawText(surface, 0, 0, "AB\x1f", -1, f.bank, f.index); },
         0,
         {}},
        {"centred fixed: measuring needs no glyph",
         [&] { drawTextFixed(surface, 0, 0, "AB\x1f", -1, f.bank, f.index); },
         0,
         {34, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillPage(surface, 0);
        try {
            c.draw();
            // Reached only if the drawing returns normally, which would mean the bad character
            // went unnoticed.
            ADD_FAILURE() << "no run-time error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, ERR_SUBSCRIPT_OUT_OF_RANGE);
            EXPECT_EQ(e.subject, "fontIndex(" + std::to_string(c.image) + ")");
        }
        // The error does not undo what was drawn: A and B (34, 35) stay on the page, and the C
        // after the bad code, which would be 36, must not appear.
        EXPECT_EQ(coloursOn(surface), c.drawn);
    }
}
