// sorted_rows.h -- an image one 16-pixel step wide, its rows sorted by what drawing them takes
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "display/sprite.h"

// The rows of an image exactly 16 pixels wide and wholly in its bank, each kept with where it
// lies below the image's top on the surface: first those with every pixel set, which the
// transparent mode writes whole, then those with some. A row without a set pixel is left out: the
// transparent mode leaves the surface alone there, and so does the opaque mode on a surface of 0.
// Any other image is not sorted, and is drawn the blitters' way.
struct SortedRows {
    bool sorted = false;
    int height = 0;
    std::size_t full = 0;           // rows [0, full) have every pixel set
    std::vector<uint8_t> pixels;    // 16 bytes a kept row, after 16 bytes of 0 and before 16 more
    std::vector<int32_t> rowOffset; // a kept row's number x the surface's width
};
SortedRows sortRows(SpriteImage image);

// Whether drawing a row of the transparent mode from its sorted rows costs less than the
// blitters: not on the wide path, whose masked steps take a row of up to 64 pixels in one.
bool sortedRowsPay();
// What drawSpritesTransparent draws for the sprites. sorted[i] is sprites[i]'s image sorted, or
// null; a sprite whose rows are not all on the surface goes the blitter's way.
void drawSortedTransparent(uint8_t* dest, std::span<const PlacedSprite> sprites,
                           std::span<const SortedRows* const> sorted);
// What drawSpritesOpaque draws onto a surface that is 0 under every sprite, for sprites of which
// no two overlap.
void drawSortedOnClear(uint8_t* dest, std::span<const PlacedSprite> sprites,
                       std::span<const SortedRows* const> sorted);
