// png_file.h -- writing the 320 x 200 page as an indexed PNG through the colour registers
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Writes an indexed PNG of width x height pixels with the 6-bit palette expanded to 8 bits as
// (v << 2) | (v >> 4). Returns false when the file cannot be written.
bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const std::array<uint8_t, 768>& palette6);
