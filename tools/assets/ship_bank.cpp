// ship_bank.cpp -- the ship bank: the fighter at five tilts, its flame, the options and weapons
#include <cmath>

#include "tools/assets/art_file.h"
#include "tools/assets/banks.h"

namespace {

// An option: a glowing orb lit from the upper left, with an energy band that turns once over
// the four frames. 14 x 14, centred on row 7 so its flame (image 6 at x - 7, y + 5) meets it.
Picture optionOrb(int frame) {
    Picture p(14, 14);
    const double cx = 6.5, cy = 6.5, r = 5.6;
    const double turn = frame * 3.14159265 / 2;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            double dx = (x - cx) / r, dy = (y - cy) / r, d2 = dx * dx + dy * dy;
            if (d2 <= 1.0) {
                double nz = std::sqrt(1 - d2);
                double light = 0.55 * nz - 0.45 * dx - 0.55 * dy; // upper left
                double band = std::sin(3.0 * (dx * std::cos(turn) + dy * std::sin(turn)) + turn);
                int shade = int(std::lround(6 + 7 * light + 1.6 * band));
                p.set(x, y, col(3, shade));
            } else if (d2 <= 1.55) {
                // halo: sparse, brighter on the side the band faces
                double a = std::atan2(dy, dx) - turn;
                if (std::cos(2 * a) > 0.35 && d2 <= 1.3) p.set(x, y, col(4, 5));
            }
        }
    p.set(4, 4, col(3, 15));
    p.set(5, 4, col(3, 14));
    p.set(4, 5, col(3, 14));
    return p;
}

} // namespace

BankArt buildShipBank() {
    ArtSheet art = readArtSheet(artPath("ship.txt"));
    BankArt bank{"ZarkoShp.Put", {}};
    bank.put(25, Picture()); // 25 images, unused numbers (14, 15) stay empty
    const Picture& level = art.get(3);
    // Dive (1, 2) tips the nose down, climb (4, 5) up; the tail and its notch stay put.
    bank.put(1, shearColumns(level, 6, 0.19));
    bank.put(2, shearColumns(level, 6, 0.09));
    bank.put(3, level);
    bank.put(4, shearColumns(level, 6, -0.09));
    bank.put(5, shearColumns(level, 6, -0.19));
    for (int n = 6; n <= 9; ++n) bank.put(n, art.get(n));
    for (int f = 0; f < 4; ++f) bank.put(10 + f, optionOrb(f));
    for (int n = 16; n <= 25; ++n) bank.put(n, art.get(n));
    return bank;
}
