// picture.cpp -- noise and the small picture operations the drawing code shares
#include "tools/assets/picture.h"

#include <cmath>

// Supplies repeatable value noise and pixel operations on palette-indexed pictures. hash3 mixes
// coordinates and seed in wrapping 32-bit arithmetic; noise01 turns its low 16 bits into a
// fraction, smoothNoise blends four such lattice values, and fractalNoise sums octaves of that.
// The picture operations treat index 0 as empty and leave clipping to Picture::set.
uint32_t hash3(int x, int y, int seed) {
    uint32_t h =
        uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ uint32_t(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

double noise01(int x, int y, int seed) {
    return double(hash3(x, y, seed) & 0xffffu) / 65535.0;
}

double smoothNoise(double x, double y, int seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    // Eases the fraction so the slope is zero at lattice points and cells join without creases:
    // 0.25 becomes 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = noise01(x0, y0, seed), b = noise01(x0 + 1, y0, seed);
    double c = noise01(x0, y0 + 1, seed), d = noise01(x0 + 1, y0 + 1, seed);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

double fractalNoise(double x, double y, int seed, int octaves) {
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * smoothNoise(x, y, seed + o * 101);
        norm += amp;
        amp *= 0.5;
        x *= 2;
        y *= 2;
    }
    // Dividing by the summed weights keeps the result in 0..1; octaves must be at least 1.
    return sum / norm;
}

void stamp(Picture& dst, const Picture& src, int x, int y) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i)
            if (uint8_t c = src.at(i, j)) dst.set(x + i, y + j, c);
}

uint8_t shadeShift(uint8_t c, int d) {
    if (c == 0) return 0;
    int band = c >> 4, shade = (c & 15) + d;
    return col(band, shade);
}

Picture shearColumns(const Picture& p, int pivot, double slope) {
    Picture out(p.w, p.h);
    for (int x = 0; x < p.w; ++x) {
        // Columns left of the pivot stay put. With pivot 10 and slope 0.5, column 14 moves down 2
        // rows.
        int dy = int(std::lround((x - pivot) * slope));
        if (x < pivot) dy = 0;
        for (int y = 0; y < p.h; ++y)
            if (uint8_t c = p.at(x, y)) out.set(x, y + dy, c);
    }
    return out;
}

Picture shifted(const Picture& p, int d) {
    Picture out = p;
    for (auto& c : out.px) c = shadeShift(c, d);
    return out;
}
