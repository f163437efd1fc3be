// palette.h -- the colour registers, the palette block and the two palette file layouts
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 768 bytes: entry n at 3n (red, green, blue), each 0..63. A block handed in may be shorter or
// longer; operations read only what it holds, and only its first 768 bytes.
using PaletteBlock = std::vector<uint8_t>;

constexpr std::size_t PALETTE_BLOCK_BYTES = 768;

// Register entries are addressed by the low 8 bits of index; components are handed over as
// their low 8 bits, of which the registers keep 6.
void readColour(int16_t index, int16_t& red, int16_t& green, int16_t& blue);
void writeColour(int16_t index, int16_t red, int16_t green, int16_t blue);

// All 256 entries through one index write and the registers' auto-advance; block becomes 768
// bytes.
void readPalette(PaletteBlock& block);
// Writes the block's first 768 bytes from entry 0. A shorter block has its bytes written, then
// raises "Illegal function call" at the first missing one.
void writePalette(const PaletteBlock& block);

// Loads a long palette file (256 records red + 256 green + 65536 blue, 4 bytes each) through
// file number 1, then closes every open file. A name without "." anywhere becomes its first 8
// characters + ".Pal", written back. Bytes past the end of the file read as 0 (black). An empty
// name would read the built-in palette list, which the game does not define: "Out of DATA".
// Called by loadAssets at start-up with "Kv.Pal".
void loadPalette(std::string& name);
// One 4-byte record of a long palette file as loadPalette reads it: the three components it
// writes to the registers (of which they keep the low 6 bits).
void decodePaletteRecord(const uint8_t* record, int16_t& red, int16_t& green, int16_t& blue);
// Reads a 768-byte RGB file through the lowest free file number into block and, when apply is
// non-zero, into the registers. A name without "." gets ".RGB" appended, written back. A file
// shorter than 768 bytes (a missing one is created empty) changes neither.
void loadRgbPalette(std::string& name, PaletteBlock& block, int16_t apply);
// Writes the registers as one 768-byte block at the start of the file (lowest free number); a
// longer file keeps its bytes beyond. Names complete as for loadPalette, so a bare name gets the
// RGB layout under a ".Pal" name, which loadPalette would read as 192 records and 64 black.
void savePalette(std::string& name);
