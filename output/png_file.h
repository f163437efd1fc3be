// png_file.h -- writing the 320 x 200 page as an indexed PNG through the colour registers
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

// Writes an indexed PNG of width x height pixels into f, the 6-bit palette expanded to 8 bits
// as (v << 2) | (v >> 4). Returns "" when written, otherwise why not: the system's reason for a
// failed write, or libpng's own text (libpng itself prints nothing).
std::string writeIndexedPngTo(std::FILE* f, const uint8_t* pixels, int width, int height,
                              const std::array<uint8_t, 768>& palette6);
// The same as a whole file at path (see WholeFile); false when it cannot be written, and then
// path keeps what it held.
bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const std::array<uint8_t, 768>& palette6);
