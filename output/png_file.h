// png_file.h -- the PNGs the programs write and read: the page as an indexed PNG through the
// colour registers, the icon in RGBA, and an indexed picture read back
//
// Linux builds use libpng (png_file.cpp). Windows has no mingw build of libpng, and these are
// the only PNGs the programs need, so png_file_win32.cpp writes and reads them as chunks over
// zlib's deflate and crc32.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes an indexed PNG of width x height pixels into f, the 6-bit palette expanded to 8 bits
// as (v << 2) | (v >> 4). Returns "" when written, otherwise why not: the system's reason for a
// failed write, or libpng's own text (libpng itself prints nothing).
std::string writeIndexedPngTo(std::FILE* f, const uint8_t* pixels, int width, int height,
                              const std::array<uint8_t, 768>& palette6);
// The same as a whole file at path (see WholeFile); false when it cannot be written, and then
// path keeps what it held.
bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const std::array<uint8_t, 768>& palette6);

// Writes width x height pixels of 8-bit red, green, blue and alpha into f as an RGBA PNG; "" when
// written, otherwise why not.
std::string writeRgbaPngTo(std::FILE* f, const uint8_t* rgba, int width, int height);

// A picture as colour indices, with the 8-bit red, green and blue of each index.
struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height indices, row by row
    std::vector<uint8_t> colours; // three bytes per index
};
// Reads a PNG from f into out; "" when read, otherwise why not. libpng reads any PNG and maps
// its colours to at most 256; the Windows build reads 8-bit indexed PNGs (the kind the
// programs write) and names any other kind.
std::string readIndexedPngFrom(std::FILE* f, IndexedPicture& out);
