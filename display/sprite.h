// sprite.h -- sprite images, the five blitters and the two pixel-exact collision tests
//
// An image is a width field (width x 8), a signed height, then width x height palette indices row
// by row. A SpriteImage views it inside its bank: the bytes from the image's first byte to the
// end of the bank's data, so nothing here ever reads past the bank, whatever a header promises:
// bytes that are not there read as 0 (so the opaque mode writes 0 for a missing pixel).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

struct SpriteImage {
    const uint8_t* bytes; // the image's width field
    std::size_t size;     // bytes available from there to the end of the bank
};

// The width and height an image's header gives (missing header bytes read as 0); a side of 0 or
// less means the image has no pixels.
struct SpriteExtent {
    int width, height;
};
// Inline: the collision phase asks for one for every tile and sprite it meets.
inline SpriteExtent spriteExtent(SpriteImage image) {
    uint8_t h[4] = {};
    if (image.size >= sizeof h)
        std::memcpy(h, image.bytes, sizeof h);
    else if (image.size > 0)
        std::memcpy(h, image.bytes, image.size);
    return {int((h[0] | h[1] << 8) >> 3), int(int16_t(uint16_t(h[2] | h[3] << 8)))};
}

// Every blitter clips to the 320 x 200 surface: exactly the pixels with 0 <= x + i <= 319 and
// 0 <= y + j <= 199 are processed. Pixel value 0 is empty in every mode but the opaque one.
void drawSpriteOpaque(uint8_t* dest, int16_t x, int16_t y, SpriteImage image);
void drawSpriteTransparent(uint8_t* dest, int16_t x, int16_t y, SpriteImage image);
// d <- band of s + average of the two in-band positions, rounded down.
void drawSpriteTranslucent(uint8_t* dest, int16_t x, int16_t y, SpriteImage image);
// d <- low 8 bits of colour.
void drawSpriteSilhouette(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t colour);
// d <- s + (signed low 8 bits of delta), clamped to the band of s.
void drawSpriteBrightness(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t delta);

// A sprite and where to draw it, for the calls that draw many in one mode.
struct PlacedSprite {
    SpriteImage image;
    int16_t x, y;
};
// The same pixels as the mode's blitter called for each sprite in turn: one call for a layer's
// tiles, so that the path is chosen once and the sprites wholly on the surface skip the clipping.
void drawSpritesOpaque(uint8_t* dest, std::span<const PlacedSprite> sprites);
void drawSpritesTransparent(uint8_t* dest, std::span<const PlacedSprite> sprites);
void drawSpritesTranslucent(uint8_t* dest, std::span<const PlacedSprite> sprites);
// The page's build leaves out the drawing shortcuts that cost code and change no pixel (the far
// and main layers' tiles drawn from their sorted rows, the near layer's trimmed): its size counts
// for more there.
#if defined(__EMSCRIPTEN__)
constexpr bool DRAWING_SHORTCUTS = false;
#else
constexpr bool DRAWING_SHORTCUTS = true;
#endif

// The code the blitters run. The wide path (AVX-512BW and VL, x86-64 only) takes every visible row
// in one masked step of up to 64 pixels; the AVX2 path (x86-64 only) in 16- or 32-byte steps; the
// baseline runs on any processor. All give the same pixels. The widest the processor has is
// chosen at start-up; tests and benchmarks switch.
enum class PixelPath { Baseline, Avx2, Wide };
// The paths this processor runs, the baseline first and the widest last.
std::vector<PixelPath> availablePixelPaths();
PixelPath bestPixelPath();
void usePixelPath(PixelPath path);
PixelPath currentPixelPath();
const char* pixelPathName(PixelPath path);

// The surface colour (sign-extended from 8 bits) under the first non-zero image pixel, in scan
// order, that lies on a non-zero surface pixel; 0 for none.
int16_t collideSpritePage(const uint8_t* surface, int16_t x, int16_t y, SpriteImage image);
// image2's pixel (1..255) at the first place, in image1's scan order, where both are non-zero.
int16_t collideSprites(int16_t x1, int16_t y1, SpriteImage image1, int16_t x2, int16_t y2,
                       SpriteImage image2);
// The same test over only the places that lie on the 320 x 200 surface: what collideSpritePage
// finds for image1 on a clear page that holds image2 drawn at (x2, y2).
int16_t collideSpritesOnSurface(int16_t x1, int16_t y1, SpriteImage image1, int16_t x2, int16_t y2,
                                SpriteImage image2);
