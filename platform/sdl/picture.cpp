// picture.cpp -- colour lookup, page conversion and the 4:3 picture rectangle
#include "platform/sdl/picture.h"

#include <cmath>

void ColourLookup::build(const std::array<uint8_t, 768>& rgb, const SDL_PixelFormat* format) {
    for (int i = 0; i < 256; ++i)
        colour[i] = SDL_MapRGB(format, expandComponent(rgb[i * 3]), expandComponent(rgb[i * 3 + 1]),
                               expandComponent(rgb[i * 3 + 2]));
}

// The restrict promises let the compiler build four pixels per store; without them every store
// could change the lookup or the page and each lookup would wait for the store before it.
static void convertRow(const uint8_t* __restrict in, const uint32_t* __restrict lut,
                       uint32_t* __restrict out) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) out[x] = lut[in[x]];
}

void convertPage(const uint8_t* page, const ColourLookup& lookup, void* pixels, int pitch) {
    auto* row = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < SCREEN_HEIGHT; ++y, row += pitch, page += SCREEN_WIDTH)
        convertRow(page, lookup.colour.data(), reinterpret_cast<uint32_t*>(row));
}

SDL_Rect pictureRect(int windowW, int windowH, float pixelDensity) {
    int outW = int(std::lround(double(windowW) * double(pixelDensity)));
    int outH = int(std::lround(double(windowH) * double(pixelDensity)));
    if (outW <= 0 || outH <= 0) return {0, 0, 0, 0};
    int w = outW, h = outW * 3 / 4;
    if (h > outH) {
        h = outH;
        w = outH * 4 / 3;
    }
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}
