// palette.h -- the colour registers, the palette block and the two palette file layouts
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 768 bytes: entry n at 3n (red, green, blue), each 0..63. A block handed in may be shorter or
// longer; operations read only what it holds.
using PaletteBlock = std::vector<uint8_t>;

// Loads a long palette file (1,024 bytes of red + 256 green + 65536 blue records) through file
// number 1. A name without "." is completed to its first 8 characters + ".Pal" and written back.
void loadPalette(std::string& name);
