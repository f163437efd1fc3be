// little_endian.h -- a 16-bit integer held low byte first on every machine
#pragma once

#include <cstdint>

// The image and font banks are arrays of 16-bit words that the blitters also read byte by byte,
// as the game's machine held them: low byte first. Held so, a big-endian machine reads the same
// pixels, and reading the value costs a little-endian one nothing.
struct LittleEndian16 {
    uint8_t low = 0;
    uint8_t high = 0;

    LittleEndian16() = default;
    // Implicit both ways: a bank's word is read and written as the int16_t it stands for.
    LittleEndian16(int16_t v) : low(uint8_t(uint16_t(v) & 0xFF)), high(uint8_t(uint16_t(v) >> 8)) {}
    operator int16_t() const { return int16_t(uint16_t(low | high << 8)); }
};
static_assert(sizeof(LittleEndian16) == 2);
