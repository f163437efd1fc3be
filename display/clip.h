// clip.h -- header reading, clipping and bank bounds shared by the blitters and collision tests
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "display/sprite.h"

namespace spriteclip {

constexpr std::ptrdiff_t HEADER_BYTES = 4;

// An image's header, decoded. Bytes past the end of the bank read as 0, the header's too.
struct ImageView {
    const uint8_t* bytes; // the width field
    std::ptrdiff_t size;  // bytes from there to the end of the bank
    int width;            // the width field >> 3
    int height;           // signed; zero or negative means no rows
};

inline ImageView viewImage(SpriteImage image) {
    uint8_t header[HEADER_BYTES] = {};
    if (image.size >= std::size_t(HEADER_BYTES))
        std::memcpy(header, image.bytes, HEADER_BYTES);
    else if (image.size > 0)
        std::memcpy(header, image.bytes, image.size);
    ImageView v;
    v.bytes = image.bytes;
    v.size = std::ptrdiff_t(image.size);
    v.width = int((header[0] | header[1] << 8) >> 3);
    v.height = int16_t(uint16_t(header[2] | header[3] << 8));
    return v;
}

// The visible part of a w x h rectangle placed at (x, y) over the bounds [0, bw) x [0, bh):
// image column srcCol + i, row srcRow + j lands on column dstCol + i, row dstRow + j.
struct Clip {
    int srcCol, srcRow;
    int dstCol, dstRow;
    int width, height; // both positive, or nothing is visible
};

// False when nothing is visible. Positions may be anything an int holds; so may the bounds.
inline bool clipRect(int w, int h, int x, int y, int bw, int bh, Clip& c) {
    if (w <= 0 || h <= 0 || x >= bw || y >= bh) return false;
    c.srcCol = x < 0 ? -x : 0;
    c.srcRow = y < 0 ? -y : 0;
    if (c.srcCol >= w || c.srcRow >= h) return false;
    c.dstCol = x < 0 ? 0 : x;
    c.dstRow = y < 0 ? 0 : y;
    c.width = std::min(w - c.srcCol, bw - c.dstCol);
    c.height = std::min(h - c.srcRow, bh - c.dstRow);
    return c.width > 0 && c.height > 0; // empty bounds: a second image with no pixels
}

// Byte offset (from the width field) of image pixel (col, row).
inline std::ptrdiff_t pixelOffset(const ImageView& v, int col, int row) {
    return HEADER_BYTES + std::ptrdiff_t(row) * v.width + col;
}

} // namespace spriteclip
