// test_status_line.cpp -- the status line kept as one sprite draws what its glyphs draw
#include <gtest/gtest.h>

#include <vector>

#include "font/text.h"
#include "game/state.h"
#include "game/status_line.h"
#include "tests/bank_fixture.h"

// Glyphs wider than their advance overlap their neighbours, with holes (0) that show what lies
// under them; one glyph reaches past the bottom of the surface. The page under the line is busy.
TEST(StatusLine, DrawsWhatItsGlyphsDrawOverAnyPage) {
    std::vector<TestImage> glyphs(94, TestImage{0, 0, {}});
    for (int k = 0; k < 94; ++k) {
        TestImage g{9, 7, {}};
        for (int i = 0; i < 9 * 7; ++i) g.px.push_back(i % 3 == 0 ? 0 : uint8_t(0x40 + k + i));
        glyphs[std::size_t(k)] = g;
    }
    glyphs['F' - 32] = solidImage(4, 30, 0x9C); // 176 + 30 rows: clipped at the bottom
    glyphs[' ' - 32] = TestImage{3, 0, {}};     // no pixels, only an advance
    buildBank(fontBank, fontIndex, glyphs);

    std::vector<uint8_t> want(PAGE_BYTES), got(PAGE_BYTES);
    StatusLine line;
    int round = 0;
    for (const char* text : {"Fps: 70", "Fps: 70", "Fps:-3", "Fps: 1234", "Fps: 1234", " "}) {
        ++round; // a different page under each text
        for (int i = 0; i < PAGE_BYTES; ++i) want[std::size_t(i)] = uint8_t(i * 7 + round);
        got = want;
        drawText(want.data(), 0, 176, text, 0, fontBank, fontIndex);
        line.draw(got.data(), text);
        EXPECT_EQ(got, want) << '"' << text << '"';
    }
}
