// sprite_rows.h -- the row walk shared by the blitters and collision tests: 16-byte lanes per row
//
// The visible rectangle pairs an image (plane A) with what lies under it (plane B: the surface, or
// the second image of a sprite test). Rows of 16 or more pixels go in 16-byte steps, the last step
// overlapping the one before; shorter rows go as one 16-byte window with the lanes outside the row
// masked off, read and written back unchanged. A window reaches past the row but never past the
// bank or the surface: when it would, the row starts at its end instead, or goes a pixel at a time.
// Rows that run past the end of the bank go a pixel at a time, the missing pixels counting as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/clip.h"

namespace spriterows {

constexpr int LANES = 16;
using Lanes = uint8_t __attribute__((vector_size(LANES)));

inline Lanes load(const uint8_t* p) {
    Lanes v;
    std::memcpy(&v, p, LANES);
    return v;
}
inline void store(uint8_t* p, Lanes v) {
    std::memcpy(p, &v, LANES);
}
inline Lanes splat(uint8_t b) {
    return Lanes{} + b;
}
inline Lanes isZero(Lanes v) {
    return Lanes(v == 0);
}
// a where m is set, b elsewhere (m lanes are 00h or FFh).
inline Lanes select(Lanes m, Lanes a, Lanes b) {
    return (a & m) | (b & ~m);
}

inline bool any(Lanes m) {
#if defined(__SSE2__)
    return _mm_movemask_epi8(__m128i(m)) != 0;
#else
    uint64_t h[2];
    std::memcpy(h, &m, LANES);
    return (h[0] | h[1]) != 0;
#endif
}
// The first set lane of a mask that has one.
inline int firstLane(Lanes m) {
#if defined(__SSE2__)
    return __builtin_ctz(unsigned(_mm_movemask_epi8(__m128i(m))));
#else
    uint8_t b[LANES];
    std::memcpy(b, &m, LANES);
    int i = 0;
    while (b[i] == 0) ++i;
    return i;
#endif
}
// Lanes 0..n-1 set, n in 0..16: a window into 16 set bytes followed by 16 clear ones.
inline Lanes lanesBelow(int n) {
    static constexpr uint8_t EDGE[2 * LANES] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return load(EDGE + LANES - n);
}
// Lanes from..to-1 set, 0 <= from <= to <= 16.
inline Lanes laneRange(int from, int to) {
    return lanesBelow(to) & ~lanesBelow(from);
}

// One side of the visible rectangle: the bytes it lies in and where its first visible row starts.
template <class Byte> struct Plane {
    Byte* base;
    std::ptrdiff_t size;   // bytes from base that may be read
    std::ptrdiff_t stride; // bytes from one row to the next
    std::ptrdiff_t start;  // offset of the first visible pixel

    std::ptrdiff_t at(int row) const { return start + row * stride; }
    // Rows of `rows`, from the first, whose `bytes` bytes from the row start lie within size.
    int rowsWithin(int bytes, int rows) const {
        if (at(rows - 1) + bytes <= size) return rows; // the usual case, without a division
        std::ptrdiff_t spare = size - start - bytes;
        if (spare < 0) return 0;
        return int(std::min<std::ptrdiff_t>(rows, spare / stride + 1));
    }
    int bytesWithin(int row, int bytes) const {
        return int(std::clamp<std::ptrdiff_t>(size - at(row), 0, bytes));
    }
};

// Walks the visible rows of A over B. An Op supplies, each returning true to stop the walk:
//   wide(a, b, width)    a row of width >= LANES, wholly present;
//   window(a, b, lanes)  a 16-byte window at a and b, only the lanes set in `lanes` in the row;
//   pixels(a, b, n, width) a row of which only the first n pixels of A exist (a is null when n
//                        is 0); Op::FILLS_MISSING says whether the pixels past n still matter.
template <class Op, class BByte>
void walkRows(const Plane<const uint8_t>& a, const Plane<BByte>& b, int width, int height, Op& op) {
    int whole = std::min(a.rowsWithin(width, height), b.rowsWithin(width, height));
    int row = 0;
    if (width >= LANES) {
        for (std::ptrdiff_t oa = a.at(0), ob = b.at(0); row < whole;
             ++row, oa += a.stride, ob += b.stride)
            if (op.wide(a.base + oa, b.base + ob, width)) return;
    } else if (whole > 0) {
        const Lanes head = laneRange(0, width);
        const Lanes tail = laneRange(LANES - width, LANES);
        int forward = std::min(a.rowsWithin(LANES, whole), b.rowsWithin(LANES, whole));
        for (std::ptrdiff_t oa = a.at(0), ob = b.at(0); row < forward;
             ++row, oa += a.stride, ob += b.stride)
            if (op.window(a.base + oa, b.base + ob, head)) return;
        for (; row < whole; ++row) {
            std::ptrdiff_t back = width - LANES;
            bool stop = a.at(row) + back >= 0 && b.at(row) + back >= 0
                            ? op.window(a.base + a.at(row) + back, b.base + b.at(row) + back, tail)
                            : op.pixels(a.base + a.at(row), b.base + b.at(row), width, width);
            if (stop) return;
        }
    }
    for (; row < height; ++row) {
        int n = std::min(a.bytesWithin(row, width), b.bytesWithin(row, width));
        if (n == 0 && !Op::FILLS_MISSING) return;
        if (op.pixels(n > 0 ? a.base + a.at(row) : nullptr, b.base + b.at(row), n, width)) return;
    }
}

} // namespace spriterows
