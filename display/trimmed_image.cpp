// trimmed_image.cpp -- an image cut down to the rectangle that holds its set pixels
#include "display/trimmed_image.h"

#include <algorithm>

#include "display/clip.h"

TrimmedImage trimImage(SpriteImage image) {
    const spriteclip::ImageView v = spriteclip::viewImage(image);
    // The pixel at (col, row), 0 past the end of the bank.
    auto pixel = [&](int col, int row) -> uint8_t {
        const std::ptrdiff_t at = spriteclip::pixelOffset(v, col, row);
        return at < v.size ? v.bytes[at] : 0;
    };
    int left = v.width, right = -1, top = v.height, bottom = -1;
    for (int row = 0; row < v.height; ++row)
        for (int col = 0; col < v.width; ++col)
            if (pixel(col, row) != 0) {
                left = std::min(left, col);
                right = std::max(right, col);
                top = std::min(top, row);
                bottom = row;
            }
    TrimmedImage t;
    if (right < 0) return t;
    const int w = right - left + 1, h = bottom - top + 1;
    t.bytes = {uint8_t(w * 8), uint8_t(w * 8 >> 8), uint8_t(h), uint8_t(h >> 8)};
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) t.bytes.push_back(pixel(col, row));
    // Bytes after the last row, for the steps that read a register's width past a row's end and
    // keep what lies there: without them the last rows, or the whole image, go a narrower way.
    t.bytes.resize(t.bytes.size() + 64, 0);
    t.left = left;
    t.top = top;
    return t;
}
