// colour.h -- the VGA's 6-bit colour register components as the 8 bits every screen and file
// takes
#pragma once

#include <cstdint>

// 0 stays 0 and 63 becomes 255: the top bits repeat into the low ones.
constexpr uint8_t widenComponent(uint8_t v) {
    return uint8_t((v << 2) | (v >> 4));
}
