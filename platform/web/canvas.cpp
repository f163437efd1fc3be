// canvas.cpp -- the page's palette lookup and the canvas upload
#include "platform/web/canvas.h"

#include "host/colour.h"
#include "platform/platform.h"
#include "platform/web/page.h"

CanvasPicture::CanvasPicture() : rgba(PAGE_BYTES) {}

void CanvasPicture::show(const uint8_t* page, const std::array<uint8_t, 768>& rgb,
                         uint32_t generation) {
    if (!lookupValid || generation != lookupGeneration) {
        // ImageData is R, G, B, A in memory: little-endian words with red lowest.
        for (std::size_t i = 0; i < 256; ++i)
            lookup[i] = uint32_t(widenComponent(rgb[i * 3])) |
                        uint32_t(widenComponent(rgb[i * 3 + 1])) << 8 |
                        uint32_t(widenComponent(rgb[i * 3 + 2])) << 16 | 0xFF000000u;
        lookupGeneration = generation;
        lookupValid = true;
    }
    for (std::size_t i = 0; i < std::size_t(PAGE_BYTES); ++i) rgba[i] = lookup[page[i]];
    pageDrawPixels(rgba.data());
}
