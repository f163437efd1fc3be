// blit.cpp -- sprite blitters in five modes, clipped to the 320 x 200 surface
//
// Each mode is a per-pixel rule written twice: over 16 lanes as branch-free selects, and for one
// pixel. The row walk (sprite_rows.h) decides which one a row gets. The wide path writes each row
// in masked 64-byte steps, with the rule's value for a set source pixel (lit) stored only where
// the source is set.
#include <algorithm>
#include <vector>
#if defined(__x86_64__) && !defined(_WIN32)
#include <immintrin.h>
// Windows' x86-64 calling convention keeps the stack at 16 bytes, and GCC spills 32- and 64-byte
// registers there with aligned moves, so the AVX paths are left to the other systems.
#define ZARKO_WIDE_PIXELS 1
#endif
// The rules' lit() take their vectors by reference: compilers refuse or warn of a 64-byte vector
// passed by value to a function built without AVX-512, which lit() is.

#include "display/sprite.h"
#include "display/sprite_rows.h"
#include "platform/platform.h"

namespace {

using namespace spriterows;
using spriteclip::Clip;

// The rule's lit value where the source pixel is set, the destination elsewhere.
template <class Rule> Lanes whereSet(const Rule& rule, Lanes s, Lanes d) {
    Lanes r;
    rule.lit(r, s, d);
    return select(isZero(s), d, r);
}

// Every mode but the opaque one leaves the destination alone where the source pixel is 0. The
// opaque mode writes 0 there, and writes 0 too for pixels the header promises but the bank does
// not hold: a missing pixel is a pixel of value 0 in every mode.
struct Opaque {
    static constexpr bool WRITES_EMPTY = true;
    [[maybe_unused]] static constexpr bool READS_DEST = false;
    Lanes operator()(Lanes s, Lanes) const { return s; }
    template <class V> void lit(V& r, const V& s, const V&) const { r = s; }
    uint8_t one(uint8_t s, uint8_t) const { return s; }
};

struct Transparent {
    static constexpr bool WRITES_EMPTY = false;
    [[maybe_unused]] static constexpr bool READS_DEST = false;
    Lanes operator()(Lanes s, Lanes d) const { return s | (d & isZero(s)); }
    template <class V> void lit(V& r, const V& s, const V&) const { r = s; }
    uint8_t one(uint8_t s, uint8_t d) const { return s != 0 ? s : d; }
};

struct Translucent {
    static constexpr bool WRITES_EMPTY = false;
    [[maybe_unused]] static constexpr bool READS_DEST = true;
    Lanes operator()(Lanes s, Lanes d) const { return whereSet(*this, s, d); }
    template <class V> void lit(V& r, const V& s, const V& d) const {
        r = (s & 0xF0) + (((s & 0x0F) + (d & 0x0F)) >> 1);
    }
    uint8_t one(uint8_t s, uint8_t d) const {
        return s != 0 ? uint8_t((s & 0xF0) + (((s & 0x0F) + (d & 0x0F)) >> 1)) : d;
    }
};

struct Silhouette {
    static constexpr bool WRITES_EMPTY = false;
    [[maybe_unused]] static constexpr bool READS_DEST = false;
    uint8_t colour;
    Lanes operator()(Lanes s, Lanes d) const { return select(isZero(s), d, splat(colour)); }
    template <class V> void lit(V& r, const V&, const V&) const { r = V{} + colour; }
    uint8_t one(uint8_t s, uint8_t d) const { return s != 0 ? colour : d; }
};

// s + delta held inside the band of s. A delta beyond +-15 reaches the band's end from anywhere in
// it, so the lanes work with delta held to +-15 and a position biased into 0..45: no lane wraps.
struct Brightness {
    static constexpr bool WRITES_EMPTY = false;
    [[maybe_unused]] static constexpr bool READS_DEST = false;
    int delta; // -128..127
    Lanes operator()(Lanes s, Lanes d) const { return whereSet(*this, s, d); }
    template <class V> void lit(V& r, const V& s, const V&) const {
        V u = (s & 0x0F) + uint8_t(std::clamp(delta, -15, 15) + 15);
        u = u < 15 ? V{} + 15 : u;
        u = u > 30 ? V{} + 30 : u;
        r = (s & 0xF0) + (u - 15);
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

// A visible rectangle wholly present in its bank: rows of `width` pixels, `stride` apart in the
// image and a surface row apart on the surface, with srcRoom bytes of the bank from src and
// dstRoom bytes of the surface from dst. False when the routine leaves the rows to the baseline.
template <class Rule>
using RowsFn = bool (*)(const uint8_t* src, std::ptrdiff_t stride, uint8_t* dst, int width,
                        int height, std::ptrdiff_t srcRoom, std::ptrdiff_t dstRoom, Rule rule);

#if defined(ZARKO_WIDE_PIXELS)
// Masked loads never touch the bytes outside the mask, so no step reads past the row. The mask
// of a row's last step is the same for every row; a mask of nothing stores nothing, so no row
// needs a test (whose outcome the scenery makes hard to foretell). Rows go in the narrowest
// register that holds them: a masked store costs more the wider it is.
#define ZARKO_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vl")))

// The masked load, test and store of one register width.
template <int BYTES> struct Register;
template <> struct Register<16> {
    using Mask = __mmask16;
    using Bits = __m128i;
    using Lanes = uint8_t __attribute__((vector_size(16)));
    ZARKO_WIDE_TARGET static Bits load(Mask m, const uint8_t* p) {
        return _mm_maskz_loadu_epi8(m, p);
    }
    ZARKO_WIDE_TARGET static Mask set(Mask m, Bits v) { return _mm_mask_test_epi8_mask(m, v, v); }
    ZARKO_WIDE_TARGET static void store(uint8_t* p, Mask m, Bits v) {
        _mm_mask_storeu_epi8(p, m, v);
    }
};
template <> struct Register<32> {
    using Mask = __mmask32;
    using Bits = __m256i;
    using Lanes = uint8_t __attribute__((vector_size(32)));
    ZARKO_WIDE_TARGET static Bits load(Mask m, const uint8_t* p) {
        return _mm256_maskz_loadu_epi8(m, p);
    }
    ZARKO_WIDE_TARGET static Mask set(Mask m, Bits v) {
        return _mm256_mask_test_epi8_mask(m, v, v);
    }
    ZARKO_WIDE_TARGET static void store(uint8_t* p, Mask m, Bits v) {
        _mm256_mask_storeu_epi8(p, m, v);
    }
};
template <> struct Register<64> {
    using Mask = __mmask64;
    using Bits = __m512i;
    using Lanes = uint8_t __attribute__((vector_size(64)));
    ZARKO_WIDE_TARGET static Bits load(Mask m, const uint8_t* p) {
        return _mm512_maskz_loadu_epi8(m, p);
    }
    ZARKO_WIDE_TARGET static Mask set(Mask m, Bits v) {
        return _mm512_mask_test_epi8_mask(m, v, v);
    }
    ZARKO_WIDE_TARGET static void store(uint8_t* p, Mask m, Bits v) {
        _mm512_mask_storeu_epi8(p, m, v);
    }
};

template <int BYTES, class Rule>
ZARKO_WIDE_TARGET inline void step(const uint8_t* src, uint8_t* dst,
                                   typename Register<BYTES>::Mask m, Rule rule) {
    using R = Register<BYTES>;
    using V = typename R::Lanes;
    const typename R::Bits s = R::load(m, src);
    if constexpr (!Rule::WRITES_EMPTY) m = R::set(m, s);
    typename R::Bits d{};
    if constexpr (Rule::READS_DEST) d = R::load(m, dst);
    V r;
    rule.lit(r, V(s), V(d));
    R::store(dst, m, typename R::Bits(r));
}

// Rows of up to BYTES pixels, one step each.
template <int BYTES, class Rule>
ZARKO_WIDE_TARGET inline void narrowRows(const uint8_t* src, std::ptrdiff_t stride, uint8_t* dst,
                                         int width, int height, Rule rule) {
    using Mask = typename Register<BYTES>::Mask;
    const Mask m = Mask(~Mask(0)) >> (BYTES - width);
    for (int row = 0; row < height; ++row, src += stride, dst += SCREEN_WIDTH)
        step<BYTES>(src, dst, m, rule);
}

template <class Rule>
ZARKO_WIDE_TARGET __attribute__((flatten)) bool
wideRows(const uint8_t* src, std::ptrdiff_t stride, uint8_t* dst, int width, int height,
         std::ptrdiff_t, std::ptrdiff_t, Rule rule) {
    if (width <= 16) {
        narrowRows<16>(src, stride, dst, width, height, rule);
        return true;
    }
    if (width <= 32) {
        narrowRows<32>(src, stride, dst, width, height, rule);
        return true;
    }
    const int whole = (width - 1) & ~63; // the bytes before the last step
    const __mmask64 last = ~__mmask64(0) >> (64 - (width - whole));
    for (int row = 0; row < height; ++row, src += stride, dst += SCREEN_WIDTH) {
        for (int i = 0; i < whole; i += 64) step<64>(src + i, dst + i, ~__mmask64(0), rule);
        step<64>(src + whole, dst + whole, last, rule);
    }
    return true;
}

// AVX2 has no byte-masked store, so its steps read whole registers and write them back with the
// bytes outside the row, or under an empty source pixel, unchanged. That needs the register's
// bytes after the row's end to lie in the bank and on the surface, or the rows go the baseline
// way. Rows of up to 16 pixels take one 16-byte step, wider rows 32-byte steps.
#define ZARKO_AVX2_TARGET __attribute__((target("avx2")))

// (An alias template would drop the vector attribute.)
template <int BYTES> struct AvxRegister;
template <> struct AvxRegister<16> { using Lanes = uint8_t __attribute__((vector_size(16))); };
template <> struct AvxRegister<32> { using Lanes = uint8_t __attribute__((vector_size(32))); };
template <int BYTES> using AvxLanes = typename AvxRegister<BYTES>::Lanes;

// The first n lanes set, 0 <= n <= BYTES.
template <int BYTES> ZARKO_AVX2_TARGET inline AvxLanes<BYTES> avxLanesBelow(int n) {
    static constexpr uint8_t EDGE[64] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    AvxLanes<BYTES> v;
    std::memcpy(&v, EDGE + 32 - n, BYTES);
    return v;
}

template <int BYTES, class Rule>
ZARKO_AVX2_TARGET inline void avxStep(const uint8_t* src, uint8_t* dst, AvxLanes<BYTES> lanes,
                                      Rule rule) {
    using V = AvxLanes<BYTES>;
    V s, d, r;
    std::memcpy(&s, src, BYTES);
    std::memcpy(&d, dst, BYTES);
    V m = lanes;
    if constexpr (!Rule::WRITES_EMPTY) m &= V(s != 0);
    rule.lit(r, s, d);
    d = (r & m) | (d & ~m);
    std::memcpy(dst, &d, BYTES);
}

template <class Rule>
ZARKO_AVX2_TARGET __attribute__((flatten)) bool
avx2Rows(const uint8_t* src, std::ptrdiff_t stride, uint8_t* dst, int width, int height,
         std::ptrdiff_t srcRoom, std::ptrdiff_t dstRoom, Rule rule) {
    const int span = width <= 16 ? 16 : (width + 31) & ~31;
    if (std::ptrdiff_t(height - 1) * stride + span > srcRoom ||
        std::ptrdiff_t(height - 1) * SCREEN_WIDTH + span > dstRoom)
        return false;
    if (width <= 16) {
        const AvxLanes<16> lanes = avxLanesBelow<16>(width);
        for (int row = 0; row < height; ++row, src += stride, dst += SCREEN_WIDTH)
            avxStep<16>(src, dst, lanes, rule);
        return true;
    }
    const int whole = span - 32; // the bytes before the last step
    const AvxLanes<32> all = avxLanesBelow<32>(32), last = avxLanesBelow<32>(width - whole);
    for (int row = 0; row < height; ++row, src += stride, dst += SCREEN_WIDTH) {
        for (int i = 0; i < whole; i += 32) avxStep<32>(src + i, dst + i, all, rule);
        avxStep<32>(src + whole, dst + whole, last, rule);
    }
    return true;
}
#endif

PixelPath chosenPath = PixelPath::Baseline;
// Whether images exactly one 16-byte step wide go the baseline way, whose step is as short as the
// AVX2 path's and needs no call.
bool baselineWholeSteps = false;

// The rows routine of the chosen path; null for the baseline.
template <class Rule> RowsFn<Rule> chosenRows = nullptr;

template <class Rule> void chooseRows(PixelPath path) {
#if defined(ZARKO_WIDE_PIXELS)
    chosenRows<Rule> = path == PixelPath::Wide   ? &wideRows<Rule>
                       : path == PixelPath::Avx2 ? &avx2Rows<Rule>
                                                 : nullptr;
#else
    (void)path;
#endif
}

template <class Rule> void blit(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, Rule rule) {
    const spriteclip::ImageView v = spriteclip::viewImage(image);
    const RowsFn<Rule> rows = chosenRows<Rule>;
    if (rows && !(v.width == LANES && baselineWholeSteps)) {
        Clip c;
        if (!spriteclip::clipRect(v.width, v.height, x, y, SCREEN_WIDTH, SCREEN_HEIGHT, c)) return;
        const Plane<const uint8_t> src{v.bytes, v.size, v.width,
                                       spriteclip::pixelOffset(v, c.srcCol, c.srcRow)};
        const std::ptrdiff_t at = std::ptrdiff_t(c.dstRow) * SCREEN_WIDTH + c.dstCol;
        if (src.rowsWithin(c.width, c.height) == c.height &&
            rows(v.bytes + src.start, v.width, dest + at, c.width, c.height, v.size - src.start,
                 PAGE_BYTES - at, rule))
            return;
    }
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

// Out of line, so that the batches keep only their usual cases inline, and one copy of a mode's
// blit serves its blitter and its batch.
template <class Rule>
__attribute__((noinline)) void blitOne(uint8_t* dest, int16_t x, int16_t y, SpriteImage image,
                                       Rule rule) {
    blit(dest, x, y, image, rule);
}

template <class Rule>
using BatchFn = void (*)(uint8_t* dest, std::span<const PlacedSprite> sprites, Rule rule);

template <class Rule>
void eachBlit(uint8_t* dest, std::span<const PlacedSprite> sprites, Rule rule) {
    for (const PlacedSprite& p : sprites) blitOne(dest, p.x, p.y, p.image, rule);
}

#if defined(ZARKO_WIDE_PIXELS)
// What blit does on the wide path, with the clipping and the rows inline for every sprite whose
// visible rows lie wholly in its bank.
template <class Rule>
ZARKO_WIDE_TARGET __attribute__((flatten)) void
wideBatch(uint8_t* dest, std::span<const PlacedSprite> sprites, Rule rule) {
    for (const PlacedSprite& p : sprites) {
        const spriteclip::ImageView v = spriteclip::viewImage(p.image);
        Clip c;
        if (!spriteclip::clipRect(v.width, v.height, p.x, p.y, SCREEN_WIDTH, SCREEN_HEIGHT, c))
            continue;
        const Plane<const uint8_t> src{v.bytes, v.size, v.width,
                                       spriteclip::pixelOffset(v, c.srcCol, c.srcRow)};
        if (src.rowsWithin(c.width, c.height) == c.height)
            wideRows(v.bytes + src.start, v.width,
                     dest + std::ptrdiff_t(c.dstRow) * SCREEN_WIDTH + c.dstCol, c.width, c.height,
                     0, 0, rule);
        else
            blitOne(dest, p.x, p.y, p.image, rule);
    }
}
#endif

template <class Rule> BatchFn<Rule> chosenBatch = &eachBlit<Rule>;

template <class Rule> void chooseBatch(PixelPath path) {
#if defined(ZARKO_WIDE_PIXELS)
    chosenBatch<Rule> = path == PixelPath::Wide ? &wideBatch<Rule> : &eachBlit<Rule>;
#else
    (void)path;
#endif
}

} // namespace

std::vector<PixelPath> availablePixelPaths() {
    std::vector<PixelPath> paths = {PixelPath::Baseline};
#if defined(ZARKO_WIDE_PIXELS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) paths.push_back(PixelPath::Avx2);
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl"))
        paths.push_back(PixelPath::Wide);
#endif
    return paths;
}

PixelPath bestPixelPath() {
    return availablePixelPaths().back();
}

void usePixelPath(PixelPath path) {
#if !defined(ZARKO_WIDE_PIXELS)
    path = PixelPath::Baseline;
#endif
    chosenPath = path;
    baselineWholeSteps = path == PixelPath::Avx2;
    chooseRows<Opaque>(path);
    chooseRows<Transparent>(path);
    chooseRows<Translucent>(path);
    chooseRows<Silhouette>(path);
    chooseRows<Brightness>(path);
    chooseBatch<Opaque>(path);
    chooseBatch<Transparent>(path);
    chooseBatch<Translucent>(path);
}

PixelPath currentPixelPath() {
    return chosenPath;
}

const char* pixelPathName(PixelPath path) {
    switch (path) {
    case PixelPath::Wide:
        return "avx512bw";
    case PixelPath::Avx2:
        return "avx2";
    case PixelPath::Baseline:
        break;
    }
    return "baseline";
}

namespace {
const bool pathChosen = (usePixelPath(bestPixelPath()), true);
}

void drawSpriteOpaque(uint8_t* dest, int16_t x, int16_t y, SpriteImage image) {
    blitOne(dest, x, y, image, Opaque{});
}

void drawSpriteTransparent(uint8_t* dest, int16_t x, int16_t y, SpriteImage image) {
    blitOne(dest, x, y, image, Transparent{});
}

void drawSpriteTranslucent(uint8_t* dest, int16_t x, int16_t y, SpriteImage image) {
    blitOne(dest, x, y, image, Translucent{});
}

void drawSpriteSilhouette(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t colour) {
    blit(dest, x, y, image, Silhouette{uint8_t(colour)});
}

void drawSpriteBrightness(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t delta) {
    blit(dest, x, y, image, Brightness{int8_t(uint8_t(delta))});
}

void drawSpritesOpaque(uint8_t* dest, std::span<const PlacedSprite> sprites) {
    chosenBatch<Opaque>(dest, sprites, Opaque{});
}

void drawSpritesTransparent(uint8_t* dest, std::span<const PlacedSprite> sprites) {
    chosenBatch<Transparent>(dest, sprites, Transparent{});
}

void drawSpritesTranslucent(uint8_t* dest, std::span<const PlacedSprite> sprites) {
    chosenBatch<Translucent>(dest, sprites, Translucent{});
}
