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

namespace {
void putWord(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void putLong(std::vector<uint8_t>& out, uint32_t v) {
    putWord(out, v & 0xFFFF);
    putWord(out, v >> 16);
}

// The icon at size pixels in RGBA; a size the scene does not divide is drawn at twice the size
// and each 2 x 2 block averaged, its colours weighed by their opacity.
std::vector<uint8_t> iconRgba(const BankArt& shipBank, const BankArt& tileBank, const Palette6& pal,
                              int size) {
    const int k = size % ICON_SCENE ? 2 : 1;
    Picture drawn = iconPicture(shipBank, tileBank, size * k);
    std::vector<uint8_t> out(std::size_t(size) * std::size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int sum[4] = {};
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    uint8_t p[4];
                    rgba(pal, drawn.at(x * k + dx, y * k + dy), p);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
                    sum[3] += p[3];
                }
            uint8_t* o = &out[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(sum[3] ? sum[c] / sum[3] : 0);
            o[3] = uint8_t(sum[3] / (k * k));
        }
    return out;
}

// One image of an .ico: a BITMAPINFOHEADER of twice the height (colours and mask), the B, G, R,
// A rows bottom up, then the mask's rows (1 = transparent), each padded to 4 bytes.
std::vector<uint8_t> icoImage(const std::vector<uint8_t>& px, int size) {
    std::vector<uint8_t> out;
    const uint32_t maskRow = uint32_t(size + 31) / 32 * 4;
    putLong(out, 40);
    putLong(out, uint32_t(size));
    putLong(out, uint32_t(size) * 2);
    putWord(out, 1);                             // planes
    putWord(out, 32);                            // bits per pixel
    for (int i = 0; i < 6; ++i) putLong(out, 0); // no compression, sizes and colours unset
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &px[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x)
            if (px[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4 + 3] == 0)
                row[std::size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
} // namespace

std::vector<uint8_t> icoBytes(const BankArt& shipBank, const BankArt& tileBank,
                              const Palette6& pal) {
    std::vector<std::vector<uint8_t>> images;
    for (int size : ICO_SIZES)
        images.push_back(icoImage(iconRgba(shipBank, tileBank, pal, size), size));
    std::vector<uint8_t> out;
    putWord(out, 0);
    putWord(out, 1); // an icon, not a cursor
    putWord(out, unsigned(images.size()));
    uint32_t offset = 6 + 16 * uint32_t(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        int size = ICO_SIZES[i];
        out.push_back(uint8_t(size % 256)); // 0 stands for 256
        out.push_back(uint8_t(size % 256));
        out.push_back(0); // no palette
        out.push_back(0);
        putWord(out, 1);
        putWord(out, 32);
        putLong(out, uint32_t(images[i].size()));
        putLong(out, offset);
        offset += uint32_t(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}
