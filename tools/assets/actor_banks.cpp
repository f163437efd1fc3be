// actor_banks.cpp -- the enemy bank (the drone's four frames) and the explosion's eight frames
#include <cmath>

#include "tools/assets/art_file.h"
#include "tools/assets/bank_art.h"

Picture explosionFrame(int frame) {
    // 24 x 24, centred at (11.5, 11.5). Heat grows then falls; the fireball turns to smoke
    // from the inside out, and the smoke breaks up as the cloud spreads.
    struct Step {
        double radius, heat, smoke;
    };
    static const Step steps[8] = {{4.5, 1.00, 0.00},  {7.5, 0.95, 0.00},  {9.5, 0.85, 0.05},
                                  {10.5, 0.70, 0.20}, {11.0, 0.50, 0.45}, {11.5, 0.32, 0.70},
                                  {11.8, 0.16, 0.85}, {12.0, 0.05, 1.00}};
    const Step& s = steps[frame];
    Picture p(24, 24);
    const double c = 11.5;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            double dx = x - c, dy = y - c;
            double d = std::sqrt(dx * dx + dy * dy);
            double n = fractalNoise(x * 0.35, y * 0.35, 77 + frame * 3, 3);
            double edge = s.radius * (0.78 + 0.45 * n);
            if (d > edge) continue;
            double t = d / edge; // 0 centre .. 1 rim
            // fire glows by itself, hottest in the middle; smoke fills in from the rim and is
            // the part that takes the light from the upper left
            double heat = s.heat * (1.15 - 0.85 * t) + 0.25 * (n - 0.5);
            double smoke = s.smoke * (0.5 + 0.9 * t) + 0.3 * (n - 0.5);
            // once the smoke has come, the fire breaks up into embers inside it
            bool ember = frame < 4 || noise01(x, y, 400 + frame) < 0.9 - 0.28 * (frame - 3) - t;
            if ((smoke > heat || !ember) && s.smoke > 0) {
                if (frame >= 6 && noise01(x, y, frame) < 0.25 + 0.15 * (frame - 6) + 0.3 * t)
                    continue;
                int shade = int(std::lround(3 + 6 * n - 3 * t + 2 * (-dx - dy) / 12.0 -
                                            2.0 * (frame - 5) * (frame >= 5)));
                if (shade < 1) continue;
                p.set(x, y, col(0, shade));
            } else {
                int shade = int(std::lround(15 * heat));
                if (shade < 3) shade = 3;
                p.set(x, y, col(15, shade));
            }
        }
    return p;
}

BankArt buildExplosionBank() {
    BankArt bank{"ZarkoEX.Put", {}};
    for (int f = 0; f < 8; ++f) bank.put(11 + f, explosionFrame(f));
    return bank;
}

BankArt buildEnemyBank() {
    ArtSheet art = readArtSheet(artPath("enemy.txt"));
    BankArt bank{"ZarkEnem.Put", {}};
    // The explosions are tested with the same shapes they are drawn with.
    for (int f = 0; f < 8; ++f) bank.put(11 + f, explosionFrame(f));
    const Picture& drone = art.get(91);
    static const int pulse[4] = {0, 2, 3, 1};
    for (int f = 0; f < 4; ++f) {
        Picture p = drone;
        for (auto& c : p.px) {
            int band = c >> 4;
            if (band == 9 || band == 15) c = shadeShift(c, pulse[f]);
        }
        bank.put(91 + f, p);
    }
    return bank;
}
