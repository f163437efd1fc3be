// icon.cpp -- the icon: a 32 x 32 scene drawn from the banks' own art, shown a whole number of
// times larger
#include "tools/assets/icon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/colour.h"
#include "output/png_file.h"

namespace {
// The tile's corner radius and its rim, in pixels of the 128-pixel icon; other sizes scale them.
constexpr double CORNER_AT_128 = 14;
constexpr double RIM_AT_128 = 2;

// The night sky: blue, darker toward the ground, the steps between shades dithered.
void sky(Picture& p) {
    static const int bayer[2][2] = {{0, 2}, {3, 1}};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            double v = 3.6 - 2.6 * y / (p.h - 1) + (bayer[y & 1][x & 1] - 1.5) / 8;
            p.set(x, y, col(2, int(std::floor(v))));
        }
}

// A few stars where the ship leaves room, one of them with the far layer's glinting cross.
void stars(Picture& p) {
    struct Star {
        int x, y;
        uint8_t c;
    };
    static const Star STARS[] = {{4, 2, col(0, 12)},  {11, 4, col(2, 12)},  {27, 5, col(0, 10)},
                                 {7, 23, col(2, 11)}, {24, 22, col(0, 13)}, {30, 1, col(2, 10)}};
    for (const Star& s : STARS) p.set(s.x, s.y, s.c);
    p.set(19, 2, col(0, 15));
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        p.set(19 + dx, 2 + dy, col(2, 10));
}

// Index c's colour with full or no opacity: 0 is outside the tile.
void rgba(const Palette6& pal, uint8_t c, uint8_t* out) {
    for (int k = 0; k < 3; ++k) {
        out[k] = widenComponent(pal[std::size_t(c) * 3 + std::size_t(k)]);
    }
    out[3] = c ? 255 : 0;
}
} // namespace

Picture iconPicture(const BankArt& shipBank, const BankArt& tileBank, int size) {
    Picture scene(ICON_SCENE, ICON_SCENE);
    sky(scene);
    stars(scene);
    // the top of the plating, two floor tiles side by side
    stamp(scene, tileBank.image(5), 0, 25);
    stamp(scene, tileBank.image(6), 16, 25);
    // the fighter in level flight, its flame one pixel left and five rows down, as the game
    // draws them
    const int sx = 2, sy = 7;
    stamp(scene, shipBank.image(6), sx - 1, sy + 5);
    stamp(scene, shipBank.image(3), sx, sy);

    const int scale = size / ICON_SCENE;
    const double corner = CORNER_AT_128 * size / 128, rim = RIM_AT_128 * size / 128;
    Picture icon(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) icon.set(x, y, scene.at(x / scale, y / scale));
    // Round the corners; a rim inside the edge, lit at the top and left.
    auto inside = [&](double x, double y) {
        double cx = std::clamp(x, corner, size - corner);
        double cy = std::clamp(y, corner, size - corner);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= corner * corner;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double px = x + 0.5, py = y + 0.5;
            if (!inside(px, py)) {
                icon.set(x, y, 0);
            } else if (!inside(px - rim, py - rim) || !inside(px + rim, py + rim)) {
                bool lit = !inside(px - rim, py - rim) && (x + y < size);
                icon.set(x, y, lit ? col(1, 10) : col(1, 4));
            }
        }
    return icon;
}

std::string writeIconPngTo(std::FILE* f, const Picture& icon, const Palette6& pal) {
    std::vector<uint8_t> px(std::size_t(icon.w) * std::size_t(icon.h) * 4);
    for (std::size_t i = 0; i < icon.px.size(); ++i) rgba(pal, icon.px[i], &px[i * 4]);
    return writeRgbaPngTo(f, px.data(), icon.w, icon.h);
}
