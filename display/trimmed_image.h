// trimmed_image.h -- an image cut down to the rectangle that holds its set pixels
#pragma once

#include <cstdint>
#include <vector>

#include "display/sprite.h"

// The smallest rectangle of an image that holds every set pixel, as an image of its own (header
// and rows), and where it lies in the image. In every mode but the opaque one, drawn at
// (x + left, y + top) it gives what the whole image gives drawn at (x, y): what it leaves out is
// 0, and so are the pixels the header promises but the bank does not hold. Bytes of 0 follow its
// rows. No bytes when the image has no set pixel.
struct TrimmedImage {
    std::vector<uint8_t> bytes;
    int left = 0, top = 0;

    SpriteImage image() const { return {bytes.data(), bytes.size()}; }
};
TrimmedImage trimImage(SpriteImage image);
