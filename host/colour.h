// colour.h -- the VGA's 6-bit colour register components as the 8 bits every screen and file
// takes
#pragma once

#include <cstdint>

// 0 stays 0 and 63 becomes 255: the top bits repeat into the low ones.
constexpr uint8_t widenComponent(uint8_t v) {
    return uint8_t((v << 2) | (v >> 4));
}

// Where a 32-bit pixel keeps its channels: the window's XRGB words put red at bit 16, the
// canvas's RGBA bytes put it at bit 0.
struct PixelLayout {
    uint8_t redShift = 16, greenShift = 8, blueShift = 0;
    uint32_t opaque = 0xFF000000u; // or-ed into every pixel
};
