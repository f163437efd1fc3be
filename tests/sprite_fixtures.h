// sprite_fixtures.h -- images, guarded buffers and plain per-pixel references for the sprite tests
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "display/sprite.h"
#include "platform/platform.h"
#include "tests/guarded_pages.h"

namespace fixtures {

// An image as its bank would hold it: width field, height, pixels.
inline std::vector<uint8_t> makeImage(int width, int height, const std::vector<uint8_t>& pixels,
                                      int widthField = -1) {
    if (widthField < 0) widthField = width * 8;
    std::vector<uint8_t> b = {uint8_t(widthField), uint8_t(widthField >> 8), uint8_t(height),
                              uint8_t(height >> 8)};
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Bytes placed against an inaccessible page, at their end or at their start, so that a read or a
// write one byte outside faults in any build.
class Guarded {
  public:
    Guarded(std::size_t n, bool guardAfter) : n_(n) {
        page_ = memoryPageSize();
        data_ = (n + page_ - 1) / page_ * page_;
        map_ = mapPages(data_ + page_);
        if (guardAfter) {
            forbidPages(map_ + data_, page_);
            bytes_ = map_ + data_ - n;
        } else {
            forbidPages(map_, page_);
            bytes_ = map_ + page_;
        }
    }
    Guarded(const std::vector<uint8_t>& content, bool guardAfter)
        : Guarded(content.size(), guardAfter) {
        if (!content.empty()) std::memcpy(bytes_, content.data(), content.size());
    }
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;
    ~Guarded() { unmapPages(map_, data_ + page_); }

    // No byte can be read any more.
    void forbid() { forbidPages(map_, data_ + page_); }
    uint8_t* bytes() { return bytes_; }
    SpriteImage image() const { return {bytes_, n_}; }

  private:
    std::size_t n_, page_, data_;
    uint8_t* map_;
    uint8_t* bytes_;
};

// The image as the tests read it: every byte past the bank is 0, the header's included.
struct RefImage {
    SpriteImage img;
    uint8_t byte(long i) const { return i >= 0 && std::size_t(i) < img.size ? img.bytes[i] : 0; }
    int width() const { return (byte(0) | byte(1) << 8) >> 3; }
    int height() const { return int16_t(uint16_t(byte(2) | byte(3) << 8)); }
    bool inside(long i, long j) const { return i >= 0 && i < width() && j >= 0 && j < height(); }
    uint8_t pixel(long i, long j) const { return byte(4 + j * width() + i); }
};

enum class Mode { Opaque, Transparent, Translucent, Silhouette, Brightness };

inline uint8_t refRule(Mode m, uint8_t s, uint8_t d, int16_t arg) {
    if (m == Mode::Opaque) return s;
    if (s == 0) return d;
    switch (m) {
    case Mode::Transparent:
        return s;
    case Mode::Translucent:
        return uint8_t((s & 0xF0) + (((s & 0x0F) + (d & 0x0F)) >> 1));
    case Mode::Silhouette:
        return uint8_t(arg & 0xFF);
    default: {
        int delta = (arg & 0xFF) >= 128 ? (arg & 0xFF) - 256 : (arg & 0xFF);
        int base = s & 0xF0, v = s + delta;
        if (v <= base) return uint8_t(base);
        if (v >= base + 15) return uint8_t(base + 15);
        return uint8_t(v);
    }
    }
}

// Every surface pixel that an image pixel lands on is processed.
inline void refBlit(Mode m, uint8_t* dest, int x, int y, SpriteImage image, int16_t arg) {
    RefImage r{image};
    for (int row = 0; row < SCREEN_HEIGHT; ++row)
        for (int col = 0; col < SCREEN_WIDTH; ++col)
            if (r.inside(col - x, row - y)) {
                uint8_t& d = dest[row * SCREEN_WIDTH + col];
                d = refRule(m, r.pixel(col - x, row - y), d, arg);
            }
}

// Surface rows top to bottom, each left to right, is the image's own scan order.
inline int16_t refCollidePage(const uint8_t* surface, int x, int y, SpriteImage image) {
    RefImage r{image};
    for (int row = 0; row < SCREEN_HEIGHT; ++row)
        for (int col = 0; col < SCREEN_WIDTH; ++col) {
            uint8_t d = surface[row * SCREEN_WIDTH + col];
            if (r.inside(col - x, row - y) && r.pixel(col - x, row - y) != 0 && d != 0)
                return d >= 128 ? int16_t(d - 256) : int16_t(d);
        }
    return 0;
}

inline int16_t refCollideSprites(int x1, int y1, SpriteImage image1, int x2, int y2,
                                 SpriteImage image2) {
    RefImage a{image1}, b{image2};
    for (long j = 0; j < b.height(); ++j)
        for (long i = 0; i < b.width(); ++i) {
            long i1 = i + x2 - x1, j1 = j + y2 - y1;
            if (a.inside(i1, j1) && a.pixel(i1, j1) != 0 && b.pixel(i, j) != 0)
                return b.pixel(i, j);
        }
    return 0;
}

// Pixels of which about `density` parts in 1,000 are non-zero, in runs and holes of any length.
inline std::vector<uint8_t> randomPixels(std::mt19937& rng, std::size_t n, int density) {
    std::vector<uint8_t> p(n);
    std::uniform_int_distribution<int> per(0, 999), colour(1, 255);
    for (auto& b : p) b = per(rng) < density ? uint8_t(colour(rng)) : 0;
    return p;
}

// A size for one side of an image: mostly small, sometimes beyond the surface.
inline int randomExtent(std::mt19937& rng) {
    switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0:
        return std::uniform_int_distribution<int>(-3, 0)(rng);
    case 1:
        return std::uniform_int_distribution<int>(300, 420)(rng);
    case 2:
        return std::uniform_int_distribution<int>(17, 80)(rng);
    default:
        return std::uniform_int_distribution<int>(1, 24)(rng);
    }
}

// A position for an image of that extent on a surface side of `side` pixels: mostly across the
// edges, sometimes anywhere in 16 bits.
// The pixel paths this processor runs. Each switch lasts until the next; the suite's other tests
// run on whatever was chosen last, which is the best path again once the loop is done.
template <class Body> void onEveryPixelPath(Body body) {
    for (PixelPath path : availablePixelPaths()) {
        usePixelPath(path);
        SCOPED_TRACE(pixelPathName(path));
        body();
    }
    usePixelPath(bestPixelPath());
}

inline int16_t randomPosition(std::mt19937& rng, int extent, int side) {
    if (std::uniform_int_distribution<int>(0, 7)(rng) == 0)
        return int16_t(std::uniform_int_distribution<int>(-32768, 32767)(rng));
    return int16_t(std::uniform_int_distribution<int>(-extent - 2, side + 2)(rng));
}

} // namespace fixtures
