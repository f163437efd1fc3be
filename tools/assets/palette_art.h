// palette_art.h -- the game's palette, read from art/palette.txt
#pragma once

#include <array>
#include <cstdint>
#include <string>

// 256 entries of red, green, blue, 6 bits each.
using Palette6 = std::array<uint8_t, 768>;

Palette6 readPaletteArt(const std::string& path);
// The 1,024-byte long layout: per entry red + 256 * green + 65536 * blue, little-endian.
std::string longPaletteBytes(const Palette6& pal);
