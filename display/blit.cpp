// blit.cpp -- sprite blitters in five modes, clipped to the 320 x 200 surface
//
// Each mode is a per-pixel rule written twice: over 16 lanes as branch-free selects, and for one
// pixel. The row walk (sprite_rows.h) decides which one a row gets.
#include <algorithm>

#include "display/sprite.h"
#include "display/sprite_rows.h"
#include "platform/platform.h"

namespace {

using namespace spriterows;
using spriteclip::Clip;

// Every mode but the opaque one leaves the destination alone where the source pixel is 0. The
// opaque mode writes 0 there, and writes 0 too for pixels the header promises but the bank does
// not hold: a missing pixel is a pixel of value 0 in every mode.
struct Opaque {
    static constexpr bool WRITES_EMPTY = true;
    Lanes operator()(Lanes s, Lanes) const { return s; }
    uint8_t one(uint8_t s, uint8_t) const { return s; }
};

struct Transparent {
    static constexpr bool WRITES_EMPTY = false;
    Lanes operator()(Lanes s, Lanes d) const { return s | (d & isZero(s)); }
    uint8_t one(uint8_t s, uint8_t d) const { return s != 0 ? s : d; }
};

struct Translucent {
    static constexpr bool WRITES_EMPTY = false;
    Lanes operator()(Lanes s, Lanes d) const {
        Lanes mixed = (s & 0xF0) + (((s & 0x0F) + (d & 0x0F)) >> 1);
        return select(isZero(s), d, mixed);
    }
    uint8_t one(uint8_t s, uint8_t d) const {
        return s != 0 ? uint8_t((s & 0xF0) + (((s & 0x0F) + (d & 0x0F)) >> 1)) : d;
    }
};

struct Silhouette {
    static constexpr bool WRITES_EMPTY = false;
    uint8_t colour;
    Lanes operator()(Lanes s, Lanes d) const { return select(isZero(s), d, splat(colour)); }
    uint8_t one(uint8_t s, uint8_t d) const { return s != 0 ? colour : d; }
};

// s + delta held inside the band of s. A delta beyond +-15 reaches the band's end from anywhere in
// it, so the lanes work with delta held to +-15 and a position biased into 0..45: no lane wraps.
struct Brightness {
    static constexpr bool WRITES_EMPTY = false;
    int delta; // -128..127
    Lanes operator()(Lanes s, Lanes d) const {
        Lanes u = (s & 0x0F) + uint8_t(std::clamp(delta, -15, 15) + 15);
        u = u < 15 ? splat(15) : u;
        u = u > 30 ? splat(30) : u;
        return select(isZero(s), d, (s & 0xF0) + (u - 15));
    }
    uint8_t one(uint8_t s, uint8_t d) const {
        if (s == 0) return d;
        int base = s & 0xF0, v = s + delta;
        return uint8_t(std::clamp(v, base, base + 15));
    }
};

template <class Rule> struct BlitOp {
    static constexpr bool FILLS_MISSING = Rule::WRITES_EMPTY;
    Rule rule;

    // The last step overlaps the one before it, so it is worked out from the destination as it
    // was before that step wrote it.
    bool wide(const uint8_t* s, uint8_t* d, int width) const {
        const int last = width - LANES;
        const Lanes lastS = load(s + last), lastD = load(d + last);
        for (int i = 0; i < last; i += LANES) store(d + i, rule(load(s + i), load(d + i)));
        store(d + last, rule(lastS, lastD));
        return false;
    }
    bool window(const uint8_t* s, uint8_t* d, Lanes lanes) const {
        const Lanes old = load(d);
        store(d, select(lanes, rule(load(s), old), old));
        return false;
    }
    bool pixels(const uint8_t* s, uint8_t* d, int n, int width) const {
        for (int i = 0; i < n; ++i) d[i] = rule.one(s[i], d[i]);
        if constexpr (FILLS_MISSING)
            for (int i = n; i < width; ++i) d[i] = rule.one(0, d[i]);
        return false;
    }
};

template <class Rule> void blit(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, Rule rule) {
    const spriteclip::ImageView v = spriteclip::viewImage(image);
    BlitOp<Rule> op{rule};
    // Most tiles and sprites are at least a step wide, wholly on the surface and wholly in their
    // bank: every row is a wide row, and nothing needs clipping.
    if (v.width >= LANES && v.height > 0 && x >= 0 && y >= 0 && x + v.width <= SCREEN_WIDTH &&
        y + v.height <= SCREEN_HEIGHT &&
        spriteclip::HEADER_BYTES + std::ptrdiff_t(v.width) * v.height <= v.size) {
        std::ptrdiff_t from = spriteclip::HEADER_BYTES, to = std::ptrdiff_t(y) * SCREEN_WIDTH + x;
        for (int row = 0; row < v.height; ++row, from += v.width, to += SCREEN_WIDTH)
            op.wide(v.bytes + from, dest + to, v.width);
        return;
    }
    Clip c;
    if (!spriteclip::clipRect(v.width, v.height, x, y, SCREEN_WIDTH, SCREEN_HEIGHT, c)) return;
    const Plane<const uint8_t> src{v.bytes, v.size, v.width,
                                   spriteclip::pixelOffset(v, c.srcCol, c.srcRow)};
    const Plane<uint8_t> dst{dest, PAGE_BYTES, SCREEN_WIDTH,
                             std::ptrdiff_t(c.dstRow) * SCREEN_WIDTH + c.dstCol};
    walkRows(src, dst, c.width, c.height, op);
}

} // namespace

void drawSpriteOpaque(uint8_t* dest, int16_t x, int16_t y, SpriteImage image) {
    blit(dest, x, y, image, Opaque{});
}

void drawSpriteTransparent(uint8_t* dest, int16_t x, int16_t y, SpriteImage image) {
    blit(dest, x, y, image, Transparent{});
}

void drawSpriteTranslucent(uint8_t* dest, int16_t x, int16_t y, SpriteImage image) {
    blit(dest, x, y, image, Translucent{});
}

void drawSpriteSilhouette(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t colour) {
    blit(dest, x, y, image, Silhouette{uint8_t(colour)});
}

void drawSpriteBrightness(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t delta) {
    blit(dest, x, y, image, Brightness{int8_t(uint8_t(delta))});
}
