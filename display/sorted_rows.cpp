// sorted_rows.cpp -- drawing an image row by row from its rows sorted by kind
//
// A sorted row is one 16-byte step on every processor: written whole when every pixel is set (or
// onto a surface of 0), merged with the surface otherwise. The rows without a set pixel, which
// most scenery tiles have many of, cost nothing, and no row needs a test. A sprite across the left
// or right edge takes its steps at the edge, its rows shifted into them and the lanes off the
// sprite left alone; the 0 around the rows keeps those reads within the pixels.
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
    s.pixels.assign(LANES, 0);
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
    s.pixels.resize(s.pixels.size() + LANES, 0);
    return s;
}

namespace {
// Where the sorted rows draw a sprite: its top row's step on the surface, and how many columns
// right of that step the sprite starts (negative: left). No step for a sprite the sorted rows do
// not draw: its image is not sorted, or its rows are not all on the surface.
struct Steps {
    uint8_t* at = nullptr;
    int shift = 0;
};
// Inline: every tile of the far and main layers asks.
[[gnu::always_inline]] inline Steps stepsOf(uint8_t* dest, const PlacedSprite& p,
                                            const SortedRows* rows) {
    if (!rows || !rows->sorted || p.y < 0 || p.y + rows->height > SCREEN_HEIGHT) return {};
    const int column = std::clamp(int(p.x), 0, SCREEN_WIDTH - LANES);
    return {dest + std::ptrdiff_t(p.y) * SCREEN_WIDTH + column, p.x - column};
}

// The pixels of the first kept row.
const uint8_t* firstRow(const SortedRows& rows) {
    return rows.pixels.data() + LANES;
}

// The rows of a sprite across the left or right edge, what either mode draws there: the opaque
// mode's on a surface of 0 writes no more than the set pixels. Nothing for a sprite wholly off.
void drawAcrossEdge(const Steps& steps, const SortedRows& rows) {
    if (steps.shift <= -LANES || steps.shift >= LANES) return;
    const Lanes on = steps.shift < 0 ? lanesBelow(LANES + steps.shift) : ~lanesBelow(steps.shift);
    const uint8_t* src = firstRow(rows) - steps.shift;
    for (int32_t offset : rows.rowOffset) {
        uint8_t* d = steps.at + offset;
        const Lanes s = load(src);
        store(d, select(on & ~isZero(s), s, load(d)));
        src += LANES;
    }
}

// Each sprite in turn: inside(at, rows) for one the sorted rows draw in place, drawAcrossEdge for
// one across the left or right edge, and the blitter's way, blit(p), for the others.
template <class Blit, class Inside>
void eachSprite(uint8_t* dest, std::span<const PlacedSprite> sprites,
                std::span<const SortedRows* const> sorted, Blit blit, Inside inside) {
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Steps steps = stepsOf(dest, sprites[i], sorted[i]);
        if (!steps.at)
            blit(sprites[i]);
        else if (steps.shift != 0)
            drawAcrossEdge(steps, *sorted[i]);
        else
            inside(steps.at, *sorted[i]);
    }
}
} // namespace

bool sortedRowsPay() {
    return currentPixelPath() != PixelPath::Wide;
}

void drawSortedTransparent(uint8_t* dest, std::span<const PlacedSprite> sprites,
                           std::span<const SortedRows* const> sorted) {
    eachSprite(
        dest, sprites, sorted,
        [&](const PlacedSprite& p) { drawSpriteTransparent(dest, p.x, p.y, p.image); },
        [](uint8_t* at, const SortedRows& rows) {
            const uint8_t* src = firstRow(rows);
            std::size_t k = 0;
            for (; k < rows.full; ++k, src += LANES) store(at + rows.rowOffset[k], load(src));
            for (; k < rows.rowOffset.size(); ++k, src += LANES) {
                uint8_t* d = at + rows.rowOffset[k];
                const Lanes s = load(src);
                store(d, select(isZero(s), load(d), s));
            }
        });
}

void drawSortedOnClear(uint8_t* dest, std::span<const PlacedSprite> sprites,
                       std::span<const SortedRows* const> sorted) {
    eachSprite(
        dest, sprites, sorted,
        [&](const PlacedSprite& p) { drawSpriteOpaque(dest, p.x, p.y, p.image); },
        [](uint8_t* at, const SortedRows& rows) {
            const uint8_t* src = firstRow(rows);
            for (int32_t offset : rows.rowOffset) {
                store(at + offset, load(src));
                src += LANES;
            }
        });
}
