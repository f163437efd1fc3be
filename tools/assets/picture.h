// picture.h -- an image being drawn for a bank: palette indices, 0 = empty, and drawing helpers
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A colour of the game's palette: band (0..15) in the high nibble, shade (0 dark..15 light) low.
constexpr uint8_t col(int band, int shade) {
    if (shade < 0) shade = 0;
    if (shade > 15) shade = 15;
    return uint8_t(band * 16 + shade);
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px; // row by row

    Picture() = default;
    Picture(int width, int height) : w(width), h(height), px(std::size_t(width * height), 0) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint8_t at(int x, int y) const { return inside(x, y) ? px[std::size_t(y * w + x)] : 0; }
    void set(int x, int y, uint8_t c) {
        if (inside(x, y)) px[std::size_t(y * w + x)] = c;
    }
    // Sets only where the picture already holds a pixel.
    void recolour(int x, int y, uint8_t c) {
        if (at(x, y) != 0) set(x, y, c);
    }
};

// Deterministic noise for wear, speckle and clouds: the same art on every build.
uint32_t hash3(int x, int y, int seed);
double noise01(int x, int y, int seed);           // 0..1, one value per pixel
double smoothNoise(double x, double y, int seed); // 0..1, bilinear value noise
double fractalNoise(double x, double y, int seed, int octaves);

// Copies src's non-zero pixels into dst at (x, y).
void stamp(Picture& dst, const Picture& src, int x, int y);
// dst's pixel moves by d shades within its band, clamped to the band.
uint8_t shadeShift(uint8_t c, int d);
// A copy of p whose columns move vertically: column x shifts by round((x - pivot) * slope).
Picture shearColumns(const Picture& p, int pivot, double slope);
// p with every non-zero pixel shifted by d shades (clamped inside its band).
Picture shifted(const Picture& p, int d);

// Raised when an art source is malformed; names the file and line.
struct ArtError {
    std::string message;
};
