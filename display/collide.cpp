// collide.cpp -- pixel-exact collision tests: a sprite against the page, a sprite against a sprite
//
// Both walk the visible rows of the first image as the blitters do and stop at the first place
// where both pixels are non-zero; a 16-lane step that finds one hands over its first lane.
#include "display/sprite.h"
#include "display/sprite_rows.h"
#include "platform/platform.h"

namespace {

using namespace spriterows;
using spriteclip::Clip;

inline Lanes contact(Lanes a, Lanes b) {
    return ~(isZero(a) | isZero(b));
}

// The page test gives the surface colour sign-extended from 8 bits, the sprite test image2's
// pixel as 1..255.
template <bool SIGNED> struct ContactOp {
    static constexpr bool FILLS_MISSING = false;
    int16_t hit = 0;

    void take(uint8_t under) { hit = SIGNED ? int16_t(int8_t(under)) : int16_t(under); }
    bool found(Lanes m, const uint8_t* under) {
        if (!any(m)) return false;
        take(under[firstLane(m)]);
        return true;
    }
    // The last step overlaps the one before it, which found nothing in the lanes they share.
    bool wide(const uint8_t* a, const uint8_t* b, int width) {
        const int last = width - LANES;
        for (int i = 0; i < last; i += LANES)
            if (found(contact(load(a + i), load(b + i)), b + i)) return true;
        return found(contact(load(a + last), load(b + last)), b + last);
    }
    bool window(const uint8_t* a, const uint8_t* b, Lanes lanes) {
        return found(contact(load(a), load(b)) & lanes, b);
    }
    bool pixels(const uint8_t* a, const uint8_t* b, int n, int) {
        for (int i = 0; i < n; ++i)
            if (a[i] != 0 && b[i] != 0) {
                take(b[i]);
                return true;
            }
        return false;
    }
};

} // namespace

int16_t collideSpritePage(const uint8_t* surface, int16_t x, int16_t y, SpriteImage image) {
    const spriteclip::ImageView v = spriteclip::viewImage(image);
    Clip c;
    if (!spriteclip::clipRect(v.width, v.height, x, y, SCREEN_WIDTH, SCREEN_HEIGHT, c)) return 0;
    const Plane<const uint8_t> img{v.bytes, v.size, v.width,
                                   spriteclip::pixelOffset(v, c.srcCol, c.srcRow)};
    const Plane<const uint8_t> page{surface, PAGE_BYTES, SCREEN_WIDTH,
                                    std::ptrdiff_t(c.dstRow) * SCREEN_WIDTH + c.dstCol};
    ContactOp<true> op;
    walkRows(img, page, c.width, c.height, op);
    return op.hit;
}

int16_t collideSprites(int16_t x1, int16_t y1, SpriteImage image1, int16_t x2, int16_t y2,
                       SpriteImage image2) {
    const spriteclip::ImageView v1 = spriteclip::viewImage(image1);
    const spriteclip::ImageView v2 = spriteclip::viewImage(image2);
    Clip c;
    if (!spriteclip::clipRect(v1.width, v1.height, x1 - x2, y1 - y2, v2.width, v2.height, c))
        return 0;
    const Plane<const uint8_t> first{v1.bytes, v1.size, v1.width,
                                     spriteclip::pixelOffset(v1, c.srcCol, c.srcRow)};
    const Plane<const uint8_t> second{v2.bytes, v2.size, v2.width,
                                      spriteclip::pixelOffset(v2, c.dstCol, c.dstRow)};
    ContactOp<false> op;
    walkRows(first, second, c.width, c.height, op);
    return op.hit;
}

int16_t collideSpritesOnSurface(int16_t x1, int16_t y1, SpriteImage image1, int16_t x2, int16_t y2,
                                SpriteImage image2) {
    const spriteclip::ImageView v1 = spriteclip::viewImage(image1);
    const spriteclip::ImageView v2 = spriteclip::viewImage(image2);
    // The visible part of image2 first, then image1 over that part alone.
    Clip on;
    if (!spriteclip::clipRect(v2.width, v2.height, x2, y2, SCREEN_WIDTH, SCREEN_HEIGHT, on))
        return 0;
    Clip c;
    if (!spriteclip::clipRect(v1.width, v1.height, x1 - on.dstCol, y1 - on.dstRow, on.width,
                              on.height, c))
        return 0;
    const Plane<const uint8_t> first{v1.bytes, v1.size, v1.width,
                                     spriteclip::pixelOffset(v1, c.srcCol, c.srcRow)};
    const Plane<const uint8_t> second{
        v2.bytes, v2.size, v2.width,
        spriteclip::pixelOffset(v2, on.srcCol + c.dstCol, on.srcRow + c.dstRow)};
    ContactOp<false> op;
    walkRows(first, second, c.width, c.height, op);
    return op.hit;
}
