// ship_bank.cpp -- the ship bank: the fighter at five tilts, its flame, the options and weapons
#include <cmath>
#include <numbers>

#include "tools/assets/art_file.h"
#include "tools/assets/bank_art.h"

namespace {

// Lights a flat-coloured shape from above and a little from the left: each pixel keeps its band
// and moves from its part's middle shade by where it sits in its column of the shape, with
// bright top edges and rims, and dark undersides.
Picture lightFromAbove(const Picture& flat) {
    Picture out = flat;
    for (int x = 0; x < flat.w; ++x)
        for (int y = 0; y < flat.h; ++y) {
            uint8_t c = flat.at(x, y);
            if (!c) continue;
            int top = y, bottom = y;
            while (flat.at(x, top - 1)) --top;
            while (flat.at(x, bottom + 1)) ++bottom;
            double t = bottom > top ? double(y - top) / (bottom - top) : 0.5;
            int d = int(std::lround(3 - 7 * t));
            if (y == top)
                d = 5;
            else if (flat.at(x, y - 1) != c && (flat.at(x, y - 1) >> 4) != (c >> 4))
                d = 3;
            if (y == bottom) d = std::min(d, -5);
            if (!flat.at(x - 1, y)) d += 1;
            if (!flat.at(x + 1, y)) d -= 1;
            out.set(x, y, shadeShift(c, d));
        }
    // the canopy's glint, at its upper left
    for (int y = 0; y < flat.h; ++y)
        for (int x = 0; x < flat.w; ++x)
            if ((flat.at(x, y) >> 4) == 3 && (flat.at(x, y - 1) >> 4) != 3 &&
                (flat.at(x - 1, y) >> 4) != 3) {
                out.set(x, y, col(3, 15));
                out.set(x + 1, y, col(3, 13));
                return out;
            }
    return out;
}

// An option: a glowing orb lit from the upper left inside a thin ring that turns once over the
// four frames. 14 x 14, centred on row 7 so its flame (image 6 at x - 7, y + 5) meets it.
Picture optionOrb(int frame) {
    Picture p(14, 14);
    const double cx = 6.5, cy = 6.5, r = 4.4;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            double dx = (x - cx) / r, dy = (y - cy) / r, d2 = dx * dx + dy * dy;
            if (d2 > 1.0) continue;
            double nz = std::sqrt(1 - d2);
            double light = 0.45 * nz - 0.5 * dx - 0.6 * dy; // upper left
            int shade = int(std::lround(8 + 6 * light));
            if (d2 > 0.7 && light < 0.1) shade = 4; // the dark rim away from the light
            p.set(x, y, col(3, shade));
        }
    p.set(4, 4, col(3, 15));
    p.set(5, 4, col(3, 15));
    p.set(4, 5, col(3, 15));
    // the ring, tilted by the frame; its far half passes behind the orb
    const double tilt = frame * std::numbers::pi / 4;
    for (int i = 0; i < 96; ++i) {
        double a = i * 2 * std::numbers::pi / 96;
        double ex = 6.4 * std::cos(a), ey = 2.0 * std::sin(a);
        double rx = ex * std::cos(tilt) - ey * std::sin(tilt);
        double ry = ex * std::sin(tilt) + ey * std::cos(tilt);
        int x = int(std::lround(cx + rx)), y = int(std::lround(cy + ry));
        bool behind = std::sin(a) < 0;
        if (behind && p.at(x, y)) continue;
        int shade = std::sin(a) < 0 ? 8 : (std::cos(a) < 0 ? 15 : 12);
        p.set(x, y, col(4, shade));
    }
    return p;
}

} // namespace

BankArt buildShipBank() {
    ArtSheet art = readArtSheet(artPath("ship.txt"));
    BankArt bank{"ZarkoShp.Put", {}};
    bank.put(25, Picture()); // 25 images, unused numbers (14, 15) stay empty
    const Picture& level = art.get(3);
    // Dive (1, 2) tips the nose down, climb (4, 5) up; the tail and its notch stay put.
    static const double slopes[5] = {0.19, 0.09, 0, -0.09, -0.19};
    for (int n = 1; n <= 5; ++n) bank.put(n, lightFromAbove(shearColumns(level, 6, slopes[n - 1])));
    for (int n = 6; n <= 9; ++n) bank.put(n, art.get(n));
    for (int f = 0; f < 4; ++f) bank.put(10 + f, optionOrb(f));
    for (int n = 16; n <= 25; ++n) bank.put(n, art.get(n));
    return bank;
}
