// tile_bank.cpp -- the level tiles: far backdrop (1-3), floor (5-19), pylon and mast (21, 20)
// and the near-layer pieces (22-31), all drawn here with light from the upper left.
#include <cmath>

#include "tools/assets/bank_art.h"

namespace {

constexpr int STEEL = 1;

// ---- drawing helpers ------------------------------------------------------------------------

void fillRect(Picture& p, int x0, int y0, int x1, int y1, uint8_t c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) p.set(x, y, c);
}

void line(Picture& p, double x0, double y0, double x1, double y1, uint8_t c) {
    int n = int(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
    for (int i = 0; i <= n; ++i) {
        double t = n ? double(i) / n : 0;
        p.set(int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), c);
    }
}

// A dark rim around every drawn pixel, so shapes stay separate from what lies behind them.
void outline(Picture& p, uint8_t c) {
    Picture src = p;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (!src.at(x, y) &&
                (src.at(x - 1, y) || src.at(x + 1, y) || src.at(x, y - 1) || src.at(x, y + 1)))
                p.set(x, y, c);
}

Picture crop(const Picture& p, int x0, int y0, int w, int h) {
    Picture out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.set(x, y, p.at(x0 + x, y0 + y));
    return out;
}

// ---- floor: one 240-pixel strip, cut into tiles 5..19 ---------------------------------------

// The deck's top row along the strip; 0 is the highest. Tile 5 (0..15) is the pylons'
// footing and tile 15 (160..175) the bulkhead block, both full height.
int surfaceAt(int x) {
    struct Run {
        int x0, top;
    };
    static const Run runs[] = {{0, 0},   {16, 2},  {50, 3},  {54, 4},  {76, 3},
                               {80, 2},  {98, 1},  {110, 2}, {146, 1}, {150, 0},
                               {176, 1}, {180, 2}, {206, 3}, {222, 2}, {240, 0}};
    int top = 0;
    for (const Run& r : runs)
        if (x >= r.x0) top = r.top;
    return top;
}

uint8_t steel(int shade) {
    return col(STEEL, shade);
}

void rivet(Picture& p, int x, int y) {
    p.set(x, y, steel(13));
    p.set(x + 1, y + 1, steel(3));
    p.set(x + 1, y, steel(9));
}

// A small light set into the plating: a dark socket, a glowing core.
void lamp(Picture& p, int x, int y, int band) {
    fillRect(p, x - 1, y - 1, x + 2, y + 2, steel(2));
    p.set(x, y, col(band, 15));
    p.set(x + 1, y, col(band, 12));
    p.set(x, y + 1, col(band, 12));
    p.set(x + 1, y + 1, col(band, 9));
    p.set(x + 2, y + 2, steel(11));
    p.set(x - 1, y + 2, steel(4));
    p.set(x + 2, y - 1, steel(4));
}

// A recessed panel: its upper and left inner edges fall in shadow, the lower and right catch light.
void hatch(Picture& p, int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x) {
        p.set(x, y0, steel(3));
        p.set(x, y1, steel(11));
    }
    for (int y = y0; y <= y1; ++y) {
        p.set(x0, y, steel(3));
        p.set(x1, y, steel(11));
    }
    for (int y = y0 + 1; y < y1; ++y)
        for (int x = x0 + 1; x < x1; ++x) p.set(x, y, steel(6));
}

void grille(Picture& p, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            bool slot = (x - x0) % 2 == 1 && y > y0 && y < y1;
            p.set(x, y, slot ? steel(1) : (y == y0 ? steel(4) : steel(8)));
        }
}

// A horizontal pipe in band `band`: lit on top, dark underneath.
void pipe(Picture& p, int x0, int x1, int y, int band) {
    static const int shades[4] = {12, 9, 6, 3};
    for (int x = x0; x <= x1; ++x)
        for (int r = 0; r < 4; ++r)
            p.set(x, y + r, col(band, shades[r] - ((x - x0) % 9 == 0 ? 2 : 0)));
}

Picture floorStrip() {
    const int W = 240, H = 16;
    Picture p(W, H);
    // Plate seams fall off the tile edges, except around the bulkhead, so the ground runs on.
    static const int seams[] = {16, 38, 62, 80, 106, 128, 146, 160, 176, 196, 222};
    auto isSeam = [](int x) {
        for (int s : seams)
            if (x == s) return true;
        return false;
    };
    for (int x = 0; x < W; ++x) {
        int top = surfaceAt(x);
        int left = surfaceAt((x + W - 1) % W), right = surfaceAt((x + 1) % W);
        for (int y = top; y < H; ++y) {
            int d = y - top;
            int shade;
            if (d == 0)
                shade = 13;
            else if (d == 1)
                shade = 10;
            else
                shade = 8 - (y * 5) / 16;
            if (y == H - 1)
                shade = 1;
            else if (y == H - 2)
                shade = 2;
            double wear = noise01(x, y, 5);
            if (d > 1 && y < H - 2) {
                if (wear < 0.12)
                    shade -= 1;
                else if (wear > 0.93)
                    shade += 1;
            }
            // the face of a step catches the light when it looks left, falls dark looking right
            if (top < left && y < left) shade = 12;
            if (top < right && y < right) shade = 4;
            p.set(x, y, steel(shade));
        }
        if (isSeam(x)) {
            for (int y = top + 1; y < H - 2; ++y) {
                p.set(x - 1 < 0 ? W - 1 : x - 1, y, steel(2));
                p.set(x, y, steel(11));
            }
        }
    }
    // tile 5: the footing under the pylons, a heavy plate with a hazard band
    for (int x = 1; x < 15; ++x) p.set(x, 2, col(7, ((x / 2) % 2) ? 12 : 2));
    for (int x = 1; x < 15; ++x) p.set(x, 3, col(7, ((x / 2 + 1) % 2) ? 9 : 1));
    rivet(p, 2, 6);
    rivet(p, 12, 6);
    rivet(p, 2, 11);
    rivet(p, 12, 11);
    hatch(p, 5, 7, 10, 11);
    // tile 6: vent
    grille(p, 20, 5, 29, 11);
    // tile 7: a teal deck light between rivets
    rivet(p, 33, 6);
    lamp(p, 40, 7, 4);
    rivet(p, 45, 11);
    // tiles 8 and 9: a trench with a copper pipe in it
    pipe(p, 52, 78, 5, 12);
    rivet(p, 58, 11);
    rivet(p, 70, 11);
    // tile 10: hatch with its handle
    hatch(p, 83, 5, 94, 12);
    fillRect(p, 87, 8, 90, 8, steel(12));
    fillRect(p, 87, 9, 90, 9, steel(3));
    // tile 11: raised block with an amber warning light
    lamp(p, 103, 6, 8);
    rivet(p, 99, 10);
    rivet(p, 108, 10);
    // tile 12: long vent
    grille(p, 113, 6, 126, 10);
    // tile 13: a pair of amber lights
    lamp(p, 132, 6, 7);
    lamp(p, 139, 6, 7);
    rivet(p, 135, 11);
    // tile 14: ramp with rivets
    rivet(p, 150, 5);
    rivet(p, 154, 10);
    // tile 15: the bulkhead, a framed block that also stacks into a wall and tints as a band
    for (int y = 0; y < H; ++y)
        for (int x = 160; x < 176; ++x) {
            int i = x - 160;
            int shade = 8 - (y * 4) / 16;
            if (y == 0)
                shade = 14;
            else if (y == 1)
                shade = 11;
            else if (y == H - 1)
                shade = 2;
            else if (i == 0)
                shade = 12;
            else if (i == 15)
                shade = 3;
            else if (i == 7 && y > 2 && y < 13)
                shade = 11;
            else if (i == 8 && y > 2 && y < 13)
                shade = 4;
            p.set(x, y, steel(shade));
        }
    rivet(p, 162, 3);
    rivet(p, 172, 3);
    rivet(p, 162, 11);
    rivet(p, 172, 11);
    // tiles 16, 17: rivets and a hatch with a teal light
    rivet(p, 180, 6);
    rivet(p, 186, 11);
    hatch(p, 196, 5, 206, 12);
    lamp(p, 200, 8, 3);
    // tile 18: conduit
    pipe(p, 209, 221, 6, 0);
    rivet(p, 214, 12);
    // tile 19: vent, and the step up to the footing of tile 5
    grille(p, 226, 6, 235, 11);
    return p;
}

// ---- obstacles ------------------------------------------------------------------------------

constexpr int WARM = 13; // lit metal of pylon and mast
uint8_t warm(int shade) {
    return col(WARM, shade);
}

void beacon(Picture& p, int x, int y) {
    fillRect(p, x, y + 1, x + 3, y + 2, col(9, 9));
    p.set(x + 1, y, col(9, 11));
    p.set(x + 2, y, col(9, 9));
    p.set(x + 1, y + 1, col(9, 15));
    p.set(x + 2, y + 1, col(9, 12));
    p.set(x, y + 3, warm(6));
    p.set(x + 3, y + 3, warm(6));
    p.set(x + 1, y + 3, warm(9));
    p.set(x + 2, y + 3, warm(8));
}

// Tile 21: a lattice pylon standing on the floor. 52 rows tall so its feet (rows 48-51) hide
// behind the floor tile drawn after it.
Picture pylon() {
    Picture p(16, 52);
    beacon(p, 6, 0);
    for (int x = 2; x <= 13; ++x) {
        p.set(x, 4, warm(14));
        p.set(x, 5, col(7, ((x / 2) % 2) ? 13 : 2));
        p.set(x, 6, warm(5));
    }
    const double top = 7, bottom = 51;
    auto leftX = [&](double y) { return 3.5 - 3.5 * (y - top) / (bottom - top); };
    auto rightX = [&](double y) { return 10.5 + 3.5 * (y - top) / (bottom - top); };
    // braces first, legs over them
    for (double y0 = top; y0 < bottom - 2; y0 += 11) {
        double y1 = std::min(y0 + 11, bottom);
        line(p, leftX(y0) + 2, y0, rightX(y1) - 1, y1, col(12, 8));
        line(p, rightX(y0) - 1, y0, leftX(y1) + 2, y1, col(12, 6));
        line(p, leftX(y1) + 2, y1, rightX(y1) - 1, y1, col(12, 10));
    }
    for (int y = int(top); y <= int(bottom); ++y) {
        int lx = int(std::lround(leftX(y))), rx = int(std::lround(rightX(y)));
        p.set(lx, y, warm(13));
        p.set(lx + 1, y, warm(10));
        p.set(rx, y, warm(8));
        p.set(rx + 1, y, warm(5));
    }
    // a teal service lamp on the middle strut
    fillRect(p, 6, 28, 9, 31, col(12, 3));
    p.set(7, 29, col(4, 15));
    p.set(8, 29, col(4, 12));
    p.set(7, 30, col(4, 12));
    p.set(8, 30, col(4, 9));
    outline(p, col(12, 1));
    return p;
}

// Tile 20: the mast that stands on every other pylon, with a cross-arm, insulators and a
// conduit hanging from the arm down into a junction box.
Picture mast() {
    Picture p(16, 48);
    beacon(p, 6, 0);
    for (int y = 4; y < 48; ++y) {
        bool ring = y % 8 == 2;
        p.set(6, y, warm(ring ? 15 : 13));
        p.set(7, y, warm(ring ? 12 : 10));
        p.set(8, y, warm(ring ? 10 : 7));
        p.set(9, y, warm(ring ? 7 : 4));
    }
    // cross-arm
    for (int x = 0; x < 16; ++x) {
        p.set(x, 6, warm(14));
        p.set(x, 7, warm(9));
        p.set(x, 8, warm(5));
    }
    // insulators hang from both ends of the arm
    for (int ix : {1, 13})
        for (int k = 0; k < 3; ++k) {
            p.set(ix, 9 + 2 * k, col(0, 12));
            p.set(ix + 1, 9 + 2 * k, col(0, 8));
            p.set(ix, 10 + 2 * k, col(0, 5));
            p.set(ix + 1, 10 + 2 * k, col(0, 4));
        }
    // the conduit: from the arm's right end down, then bent into the junction box
    for (int y = 9; y < 28; ++y) {
        p.set(11, y, col(8, 12));
        p.set(12, y, col(8, 9));
        p.set(13, y, col(8, 6));
    }
    for (int y = 28; y < 31; ++y) {
        p.set(11, y, col(8, 11));
        p.set(12, y, col(8, 7));
    }
    // junction box on the mast
    fillRect(p, 3, 30, 12, 38, warm(8));
    for (int x = 3; x <= 12; ++x) {
        p.set(x, 30, warm(14));
        p.set(x, 38, warm(4));
    }
    for (int y = 30; y <= 38; ++y) {
        p.set(3, y, warm(12));
        p.set(12, y, warm(5));
    }
    p.set(5, 33, col(5, 15));
    p.set(5, 35, col(9, 12));
    p.set(7, 33, col(5, 11));
    for (int x = 6; x <= 10; ++x) p.set(x, 36, warm(4));
    // foot: a flange that sits on the pylon's beacon cap
    for (int x = 4; x <= 11; ++x) {
        p.set(x, 44, warm(13));
        p.set(x, 45, warm(6));
    }
    outline(p, col(12, 1));
    return p;
}

// ---- far layer: small, dim pieces on black (drawn opaque) ----------------------------------

// A small, distant world: a dim blue disc lit on its upper left, with one faint star near it.
// It recurs often in the far layer, so it stays small and quiet.
Picture farPlanet() {
    Picture p(16, 16);
    const double cx = 7.5, cy = 8.5, r = 3.2;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            double dx = (x - cx) / r, dy = (y - cy) / r, d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            // lit from the upper left: a bright crescent on that rim, the rest in shadow
            double lit = -0.7 * dx - 0.7 * dy;
            int shade = lit > 0.45 ? 9 : lit > 0.05 ? 5 : 2;
            if (lit > 0.45 && d2 < 0.5) shade = 7;
            p.set(x, y, col(2, shade));
        }
    p.set(13, 3, col(0, 5));
    return p;
}

Picture farStars() {
    Picture p(16, 16);
    p.set(3, 4, col(2, 9));
    p.set(11, 2, col(0, 6));
    p.set(13, 11, col(2, 7));
    p.set(6, 12, col(0, 4));
    p.set(9, 7, col(1, 5));
    return p;
}

Picture farBrightStar() {
    Picture p(16, 16);
    const int cx = 7, cy = 7;
    p.set(cx, cy, col(2, 15));
    for (int k = 1; k <= 3; ++k) {
        int s = 12 - 3 * k;
        p.set(cx + k, cy, col(2, s));
        p.set(cx - k, cy, col(2, s));
        p.set(cx, cy + k, col(2, s));
        p.set(cx, cy - k, col(2, s));
    }
    p.set(2, 13, col(0, 5));
    p.set(13, 3, col(1, 6));
    return p;
}

// ---- near layer: drawn translucent, so each piece tints what passes behind it ---------------

// A soft cloud in `band`: brightness from fractal noise inside an ellipse, ragged at the rim.
Picture cloud(int w, int h, int band, int maxShade, int seed) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x - (w - 1) / 2.0) / (w / 2.0), dy = (y - (h - 1) / 2.0) / (h / 2.0);
            double n = fractalNoise(x * 0.16, y * 0.22, seed, 4);
            double v = n * 1.25 - (dx * dx + dy * dy);
            if (v < 0.1) continue;
            // light from the upper left: the lit side of the billow is brighter
            double lit = 0.5 - 0.35 * dx - 0.45 * dy;
            int shade = int(std::lround(maxShade * std::min(1.0, v * 1.3) * (0.55 + 0.45 * lit)));
            if (shade < 1) continue;
            p.set(x, y, col(band, shade));
        }
    return p;
}

// A diagonal glass strut: bright rims, a faint body and one long reflection.
Picture glassStrut() {
    Picture p(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int d = x + y - 28; // distance across the strut
            if (d < 0 || d > 6) continue;
            int shade = 5;
            if (d == 0)
                shade = 13;
            else if (d == 6)
                shade = 8;
            else if (d == 2 && (x / 3) % 3 != 0)
                shade = 11;
            p.set(x, y, col(3, shade));
        }
    return p;
}

Picture dust(int band, int seed, int count, int w, int h) {
    Picture p(w, h);
    for (int i = 0; i < count; ++i) {
        int x = int(hash3(i, 1, seed) % uint32_t(w)), y = int(hash3(i, 2, seed) % uint32_t(h));
        int shade = 6 + int(hash3(i, 3, seed) % 8u);
        p.set(x, y, col(band, shade));
        if (shade > 11) {
            p.set(x + 1, y, col(band, shade - 4));
            p.set(x, y + 1, col(band, shade - 5));
        }
    }
    return p;
}

// A girder right in front of the camera, in deep shadow: it darkens what passes behind it.
Picture girder() {
    Picture p(64, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 64; ++x) {
            bool flange = y < 2 || y > 9;
            bool web = x % 16 < 2 || (x % 16 == 8 + (y - 2) / 2) || (x % 16 == 8 - (y - 2) / 2);
            if (!flange && !web) continue;
            int shade = y == 0 ? 4 : 1;
            p.set(x, y, col(1, shade));
        }
    return p;
}

Picture cables() {
    Picture p(32, 32);
    for (int x = 0; x < 32; ++x) {
        double t = (x - 15.5) / 16.0;
        int y1 = int(std::lround(4 + 20 * (1 - t * t)));
        int y2 = int(std::lround(2 + 12 * (1 - t * t)));
        p.set(x, y1, col(0, 2));
        p.set(x, y1 + 1, col(0, 1));
        p.set(x, y2, col(0, 3));
    }
    return p;
}

Picture debris() {
    Picture p(20, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x) {
            double dx = (x - 9.5) / 9.5, dy = (y - 6.5) / 6.5;
            double n = smoothNoise(x * 0.4, y * 0.4, 31);
            if (dx * dx + dy * dy > 0.55 + 0.5 * n) continue;
            int shade = 2 + int(std::lround(3 * (0.5 - 0.5 * dx - 0.5 * dy)));
            p.set(x, y, col(12, shade));
        }
    outline(p, col(12, 1));
    return p;
}

} // namespace

BankArt buildTileBank() {
    BankArt bank{"ZarkLvl.Put", {}};
    bank.put(31, Picture()); // tile 4 stays empty
    bank.put(1, farPlanet());
    bank.put(2, farStars());
    bank.put(3, farBrightStar());
    Picture strip = floorStrip();
    for (int t = 5; t <= 19; ++t) bank.put(t, crop(strip, (t - 5) * 16, 0, 16, 16));
    bank.put(20, mast());
    bank.put(21, pylon());
    bank.put(22, cloud(48, 28, 0, 9, 11));
    bank.put(23, cloud(32, 20, 0, 8, 12));
    bank.put(24, glassStrut());
    bank.put(25, cloud(36, 24, 1, 10, 14));
    bank.put(26, dust(13, 3, 40, 48, 32));
    bank.put(27, girder());
    bank.put(28, cables());
    bank.put(29, cloud(40, 20, 4, 9, 13));
    bank.put(30, dust(8, 4, 24, 32, 32));
    bank.put(31, debris());
    return bank;
}
