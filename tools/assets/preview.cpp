// preview.cpp -- contact sheets and a composed scene, to judge the art before the game draws it
#include "tools/assets/preview.h"

#include <cmath>
#include <numbers>

#include "output/input_file.h"
#include "output/png_file.h"
#include "output/whole_file.h"

namespace {

// Lays the banks' images out on a contact sheet, composes a mock game frame, and writes both as
// PNG files enlarged by a whole factor; it can also enlarge an existing indexed PNG. Drawing
// happens in palette indices on a Surface, whose at does no bounds check, so blit clips and direct
// writers must stay inside by their own arithmetic. writeScaled then repeats the pixels and
// finishes the file, while writePreview and enlargePng do the commits.
struct Surface {
    int w, h;
    std::vector<uint8_t> px;
    Surface(int width, int height) : w(width), h(height), px(std::size_t(width * height), 0) {}
    uint8_t* at(int x, int y) { return &px[std::size_t(y * w + x)]; }
};

// Opaque copies index 0 too, Transparent skips it, and Translucent also skips it but otherwise
// keeps the source's band and averages the two shades: 0x2C over 0x34 gives (12 + 4) / 2 = 8, so
// 0x28.
enum class Mode { Opaque, Transparent, Translucent };

// The game's own per-pixel rules, so the scene shows what the blitters will show.
void blit(Surface& s, const Picture& p, int x0, int y0, Mode mode) {
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            int dx = x0 + x, dy = y0 + y;
            if (dx < 0 || dy < 0 || dx >= s.w || dy >= s.h) continue;
            uint8_t c = p.at(x, y);
            uint8_t* d = s.at(dx, dy);
            if (mode == Mode::Opaque)
                *d = c;
            else if (c == 0)
                continue;
            else if (mode == Mode::Transparent)
                *d = c;
            else
                *d = uint8_t((c & 0xF0) + (((c & 0x0F) + (*d & 0x0F)) >> 1));
        }
}

int textWidth(const BankArt& font, const std::string& text) {
    int w = 0;
    for (unsigned char ch : text) w += font.image(ch - 31).w;
    return w;
}

void text(Surface& s, const BankArt& font, int x, int y, const std::string& line) {
    // The unsigned type keeps bytes above 127 from turning negative. Space, code 32, is image 1; a
    // code below 32 has no glyph, and image() throws for it.
    for (unsigned char ch : line) {
        const Picture& g = font.image(ch - 31);
        blit(s, g, x, y, Mode::Transparent);
        x += g.w;
    }
}

// The result refers into banks, so it is valid only while that vector is left unchanged.
const BankArt& bankNamed(const std::vector<BankArt>& banks, const std::string& name) {
    for (const BankArt& b : banks)
        if (b.fileName == name) return b;
    throw ArtError{"preview: no bank " + name};
}

void writeScaled(WholeFile& out, const Surface& s, const Palette6& pal, int scale) {
    std::vector<uint8_t> big(std::size_t(s.w * scale * s.h * scale));
    // Integer division maps each scale x scale block back to one source pixel: at scale 3, output
    // columns 3 to 5 all read column 1.
    for (int y = 0; y < s.h * scale; ++y)
        for (int x = 0; x < s.w * scale; ++x)
            big[std::size_t(y * s.w * scale + x)] =
                s.px[std::size_t((y / scale) * s.w + x / scale)];
    std::string why = writeIndexedPngTo(out.stream(), big.data(), s.w * scale, s.h * scale, pal);
    if (!why.empty()) throw ArtError{out.path() + ": " + why};
    // The commit is left to the caller, so that writePreview can complete both images before
    // committing either.
    out.finish();
}

// `width` is the sheet's width in pixels before scaling.
Surface contactSheet(const std::vector<BankArt>& banks, const std::string& only, int width) {
    const BankArt& font = bankNamed(banks, "ZarkoFnt.Put");
    // Widened to the widest image plus a 2-pixel margin on each side, so even that one fits on a
    // row by itself. Images of banks left out by `only` count too.
    int W = width;
    for (const BankArt& b : banks)
        for (const Picture& p : b.images) W = std::max(W, p.w + 4);
    // lay out twice: first to learn the height, then to draw
    auto layout = [&](Surface* s) {
        // the palette first: one row per band, dark to light
        if (s)
            for (int i = 0; i < 256; ++i)
                for (int j = 0; j < 36; ++j)
                    *s->at(2 + (i % 16) * 6 + j % 6, 2 + (i / 16) * 6 + j / 6) = uint8_t(i);
        int y = 2 + 16 * 6 + 4;
        for (const BankArt& b : banks) {
            if (!only.empty() && b.fileName != only) continue;
            if (s) text(*s, font, 2, y, b.fileName);
            y += 12;
            int x = 2, rowH = 0;
            for (std::size_t i = 0; i < b.images.size(); ++i) {
                const Picture& p = b.images[i];
                if (p.w == 0 || p.h == 0) continue;
                // Starts a new row below the tallest image of the current one.
                if (x + p.w > W - 2) {
                    x = 2;
                    y += rowH + 3;
                    rowH = 0;
                }
                if (s) {
                    // A checkerboard of 2 x 2 dark squares shows which pixels of the image are
                    // empty.
                    for (int j = 0; j < p.h; ++j)
                        for (int k = 0; k < p.w; ++k)
                            *s->at(x + k, y + j) = ((j / 2 + k / 2) % 2) ? 0x02 : 0x01;
                    blit(*s, p, x, y, Mode::Transparent);
                }
                x += p.w + 3;
                rowH = std::max(rowH, p.h);
            }
            y += rowH + 6;
        }
        return y;
    };
    // Positions depend only on image sizes, never on s, so the drawing pass ends at exactly the
    // height measured here.
    Surface s(W, layout(nullptr));
    layout(&s);
    return s;
}

// A frame put together as the game layers it: far tiles opaque, the main layer, actors,
// shots, missiles, the ship with its flame, the options, the near layer translucent, the
// status line.
Surface scene(const std::vector<BankArt>& banks) {
    const BankArt& tiles = bankNamed(banks, "ZarkLvl.Put");
    const BankArt& ship = bankNamed(banks, "ZarkoShp.Put");
    const BankArt& enemy = bankNamed(banks, "ZarkEnem.Put");
    const BankArt& boom = bankNamed(banks, "ZarkoEX.Put");
    const BankArt& font = bankNamed(banks, "ZarkoFnt.Put");
    Surface s(320, 200);
    // far layer, placed along a wave as the level does it
    for (int row = 0; row <= 10; ++row)
        for (int c = 0; c < 21; ++c) {
            double i1 = std::fmod(std::round(40000.0 / (row + 1)), 128.0);
            double i2 = (c + 7 + row) & 127;
            long v = std::lround(std::sin(i1 * std::numbers::pi / 180) * 1128 +
                                 std::sin(i2 * std::numbers::pi / 180) * 128);
            // The hash gives the same tile on every run. A k of 0 leaves the cell empty, and 1 to
            // 3 draws that tile image, but only where the wave value is a multiple of 8.
            int k = int(hash3(c, row, 9) % 4u);
            if ((v & 7) == 0 && k > 0) blit(s, tiles.image(k), 16 * c - 5, 16 * row, Mode::Opaque);
        }
    // main layer: the floor from column 10 on, a tall pylon at 14 and a short one at 29
    const int firstColumn = 10, fine = 0;
    for (int j = 0; j <= 20; ++j) {
        int column = firstColumn + j;
        int x = 16 * j - fine;
        // True for j = 4 and j = 19, at x = 64 and 304. Column 14 / 15 is 0, even, so it gets the
        // upper part; 29 / 15 is 1, so it does not.
        if (column % 15 == 14) {
            if ((column / 15) % 2 == 0) blit(s, tiles.image(20), x, 64, Mode::Transparent);
            blit(s, tiles.image(21), x, 112, Mode::Transparent);
        }
    }
    for (int j = 0; j <= 20; ++j) {
        // Cycles through floor images 5 to 19: j = 0 gives m = 11 and image 16, j = 4 wraps to
        // image 5.
        int m = (firstColumn + j + 1) % 15;
        blit(s, tiles.image(m + 5), 16 * j - fine, 160, Mode::Transparent);
    }
    // actors: drones in formation, one bursting
    blit(s, enemy.image(91), 250, 40, Mode::Transparent);
    blit(s, enemy.image(92), 272, 56, Mode::Transparent);
    blit(s, enemy.image(93), 292, 40, Mode::Transparent);
    blit(s, enemy.image(94), 210, 128, Mode::Transparent);
    blit(s, boom.image(12), 226, 50, Mode::Transparent);
    blit(s, boom.image(14), 170, 18, Mode::Transparent);
    blit(s, boom.image(17), 140, 10, Mode::Transparent);
    // shots and missiles
    const int sx = 96, sy = 84;
    for (int i = 0; i < 4; ++i)
        blit(s, ship.image(18 + i % 2), sx + 40 + 32 * i, sy + 4, Mode::Transparent);
    blit(s, ship.image(16), 190, 64, Mode::Transparent);
    blit(s, ship.image(17), 150, 112, Mode::Transparent);
    blit(s, ship.image(20), 160, 70, Mode::Transparent);
    blit(s, ship.image(22), 120, 60, Mode::Transparent);
    blit(s, ship.image(24), 236, 60, Mode::Transparent);
    blit(s, ship.image(25), 200, 124, Mode::Transparent);
    // the ship, its flame under it, then the options with theirs
    blit(s, ship.image(6), sx - 1, sy + 5, Mode::Transparent);
    blit(s, ship.image(3), sx, sy, Mode::Transparent);
    blit(s, ship.image(6), 40 - 1, 120 + 5, Mode::Transparent);
    blit(s, ship.image(5), 40, 120, Mode::Transparent);
    blit(s, ship.image(7), 40 - 1, 30 + 5, Mode::Transparent);
    blit(s, ship.image(1), 40, 30, Mode::Transparent);
    // Two points on an ellipse around the ship, y growing downward: 60 degrees puts image 10 at y
    // = 106, 240 degrees puts image 12 at y = 62.
    for (int a : {60, 240}) {
        int ox = int(std::lround(sx + 4 + 45 * std::cos(a * std::numbers::pi / 180)));
        int oy = int(std::lround(sy + 25 * std::sin(a * std::numbers::pi / 180)));
        blit(s, ship.image(6), ox - 7, oy + 5, Mode::Transparent);
        blit(s, ship.image(10 + a / 120), ox, oy, Mode::Transparent);
    }
    // near layer and the sweeping band of tile 15
    blit(s, tiles.image(22), 20, 100, Mode::Translucent);
    blit(s, tiles.image(24), 180, 70, Mode::Translucent);
    blit(s, tiles.image(27), 60, 8, Mode::Translucent);
    blit(s, tiles.image(29), 240, 140, Mode::Translucent);
    for (int row = 0; row <= 10; ++row) blit(s, tiles.image(15), 300, 16 * row, Mode::Translucent);
    // Drawn last, so no translucent tile blends over the letters.
    text(s, font, 0, 176, "Fps: 70");
    (void)textWidth;
    return s;
}

} // namespace

void writePreview(const std::string& path, const std::vector<BankArt>& banks, const Palette6& pal,
                  int scale, const std::string& only) {
    WholeFile sheet(path), scenery(scenePathOf(path));
    // The cap of 1560 / scale keeps the enlarged sheet within 1560 pixels unless a wide image
    // needs more: scale 3 keeps 400, scale 4 gives 390.
    writeScaled(sheet, contactSheet(banks, only, std::min(400, 1560 / scale)), pal, scale);
    writeScaled(scenery, scene(banks), pal, scale);
    sheet.commit();
    scenery.commit();
}

std::string scenePathOf(const std::string& path) {
    std::string scenePath = path;
    std::size_t slash = scenePath.find_last_of('/');
    // A dot before the last slash belongs to a folder, not an extension: "out/sheet.png" becomes
    // "out/sheet-scene.png", while "a.b/sheet" becomes "a.b/sheet-scene".
    std::size_t dot = scenePath.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = scenePath.size();
    return scenePath.insert(dot, "-scene");
}

void enlargePng(const std::string& inPath, const std::string& outPath, int scale) {
    IndexedPicture picture;
    std::FILE* in = openRegularFile(inPath);
    std::string why = readIndexedPngFrom(in, picture);
    // Closed before the result is checked, so the throw below does not leak the handle.
    std::fclose(in);
    if (!why.empty()) throw ArtError{inPath + ": " + why};
    // Computed in 64 bits, and limited to 2^28 output pixels so that the int products in Surface
    // and writeScaled cannot overflow.
    if (uint64_t(picture.width) * uint64_t(picture.height) * uint64_t(scale) * uint64_t(scale) >
        1u << 28)
        throw ArtError{inPath + ": " + std::to_string(picture.width) + " x " +
                       std::to_string(picture.height) + " pixels, too large to enlarge " +
                       std::to_string(scale) + " times"};
    Palette6 pal{};
    // Reduces 8-bit components to the 6 bits of Palette6, 255 becoming 63. Entries the PNG does
    // not give stay black.
    for (std::size_t i = 0; i < picture.colours.size() && i < pal.size(); ++i)
        pal[i] = uint8_t(picture.colours[i] >> 2);
    Surface s(picture.width, picture.height);
    // The PNG's pixels replace the zeroed buffer, so they must number width x height for
    // writeScaled's indexing.
    s.px = std::move(picture.pixels);
    WholeFile out(outPath);
    writeScaled(out, s, pal, scale);
    out.commit();
}

// Never returns null: a failed open becomes an ArtError with the opener's text. The caller owns
// the stream and must close it.
std::FILE* openRegularFile(const std::string& path) {
    std::string error;
    std::FILE* f = openInputFile(path, error);
    if (!f) throw ArtError{error};
    return f;
}
