// font_bank.cpp -- the font bank: image k is the glyph of code k + 31, for the codes 32..255
#include "tools/assets/art_file.h"
#include "tools/assets/bank_art.h"

namespace {

constexpr int INK = 1; // steel blue, white at the top of each glyph

// The glyph as drawn: one column wider than its grid (the spacing), lit from above, with a
// shadow one pixel down and right so the line reads on any background.
Picture styledGlyph(const Picture& grid) {
    static const int ramp[9] = {15, 15, 14, 14, 13, 12, 11, 11, 10};
    Picture p(grid.w + 1, grid.h + 1);
    for (int y = 0; y < grid.h; ++y)
        for (int x = 0; x < grid.w; ++x)
            if (grid.at(x, y)) p.set(x + 1, y + 1, col(INK, 2));
    for (int y = 0; y < grid.h; ++y)
        for (int x = 0; x < grid.w; ++x)
            if (grid.at(x, y)) p.set(x, y, col(INK, ramp[y < 9 ? y : 8]));
    return p;
}

} // namespace

BankArt buildFontBank() {
    ArtSheet art = readArtSheet(artPath("font.txt"));
    BankArt bank{"ZarkoFnt.Put", {}};
    for (int code = 32; code <= 255; ++code) {
        int source = code <= 126 ? code : 127;
        bank.put(code - 31, styledGlyph(art.get(source)));
    }
    return bank;
}
