// sorted_rows.cpp -- drawing an image row by row from its rows sorted by kind
//
// A sorted row is one 16-byte step on every processor: written whole when every pixel is set (or
// onto a surface of 0), merged with the surface otherwise. The rows without a set pixel, which
// most scenery tiles have many of, cost nothing, and no row needs a test.
#include "display/sorted_rows.h"

#include <algorithm>

#include "display/clip.h"
#include "display/sprite_rows.h"
#include "platform/platform.h"

using namespace spriterows;

SortedRows sortRows(SpriteImage image) {
    const spriteclip::ImageView v = spriteclip::viewImage(image);
    SortedRows s;
    if (v.width != LANES || v.height <= 0 ||
        spriteclip::HEADER_BYTES + std::ptrdiff_t(LANES) * v.height > v.size)
        return s;
    s.sorted = true;
    s.height = v.height;
    std::vector<int> part;
    for (int row = 0; row < v.height; ++row) {
        const uint8_t* p = v.bytes + spriteclip::pixelOffset(v, 0, row);
        const int set = int(std::count_if(p, p + LANES, [](uint8_t b) { return b != 0; }));
        if (set == LANES) {
            s.pixels.insert(s.pixels.end(), p, p + LANES);
            s.rowOffset.push_back(row * SCREEN_WIDTH);
        } else if (set > 0) {
            part.push_back(row);
        }
    }
    s.full = s.rowOffset.size();
    for (int row : part) {
        const uint8_t* p = v.bytes + spriteclip::pixelOffset(v, 0, row);
        s.pixels.insert(s.pixels.end(), p, p + LANES);
        s.rowOffset.push_back(row * SCREEN_WIDTH);
    }
    return s;
}

namespace {
// Where the sprite's top left pixel lies when the sorted rows draw it, null when they do not: the
// image is not sorted, or not wholly on the surface.
uint8_t* sortedAt(uint8_t* dest, const PlacedSprite& p, const SortedRows* rows) {
    if (!rows || !rows->sorted || p.x < 0 || p.y < 0 || p.x + LANES > SCREEN_WIDTH ||
        p.y + rows->height > SCREEN_HEIGHT)
        return nullptr;
    return dest + std::ptrdiff_t(p.y) * SCREEN_WIDTH + p.x;
}
} // namespace

void drawSortedTransparent(uint8_t* dest, std::span<const PlacedSprite> sprites,
                           std::span<const SortedRows* const> sorted) {
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const PlacedSprite& p = sprites[i];
        const SortedRows* rows = sorted[i];
        uint8_t* at = sortedAt(dest, p, rows);
        if (!at) {
            drawSpriteTransparent(dest, p.x, p.y, p.image);
            continue;
        }
        const uint8_t* src = rows->pixels.data();
        std::size_t k = 0;
        for (; k < rows->full; ++k, src += LANES) store(at + rows->rowOffset[k], load(src));
        for (; k < rows->rowOffset.size(); ++k, src += LANES) {
            uint8_t* d = at + rows->rowOffset[k];
            const Lanes s = load(src);
            store(d, select(isZero(s), load(d), s));
        }
    }
}

void drawSortedOnClear(uint8_t* dest, std::span<const PlacedSprite> sprites,
                       std::span<const SortedRows* const> sorted) {
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const PlacedSprite& p = sprites[i];
        uint8_t* at = sortedAt(dest, p, sorted[i]);
        if (!at) {
            drawSpriteOpaque(dest, p.x, p.y, p.image);
            continue;
        }
        const uint8_t* src = sorted[i]->pixels.data();
        for (int32_t offset : sorted[i]->rowOffset) {
            store(at + offset, load(src));
            src += LANES;
        }
    }
}
