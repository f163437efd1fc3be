// text.h -- one line of text or one grouped number drawn with glyphs from a font bank
//
// Image k of the font bank is the glyph of character code k + 31, drawn with its top row at y.
// A centre flag of exactly -1 centres the line on the 320-pixel width; any other value draws from
// x. The proportional operations advance by each glyph's own width, the fixed ones (and the
// number operations) by the width of the space glyph, image 1. A character without a glyph ends
// with "Subscript out of range" once the glyphs before it are drawn; a centred proportional line
// meets it while measuring, before drawing anything.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/little_endian.h"
#include "runtime/table.h"

using FontTable = DynTable<LittleEndian16>; // a bank's words, as ImageTable

// The status line's operation: transparent glyphs, proportional advance.
void drawText(uint8_t* dest, int16_t x, int16_t y, const std::string& text, int16_t centre,
              const FontTable& bank, const FontTable& index);
void drawTextFixed(uint8_t* dest, int16_t x, int16_t y, const std::string& text, int16_t centre,
                   const FontTable& bank, const FontTable& index);
void drawTextFixedTranslucent(uint8_t* dest, int16_t x, int16_t y, const std::string& text,
                              int16_t centre, const FontTable& bank, const FontTable& index);
// Each glyph pixel moved by delta within its band of 16 colours.
void drawTextBright(uint8_t* dest, int16_t x, int16_t y, const std::string& text, int16_t centre,
                    int16_t delta, const FontTable& bank, const FontTable& index);
void drawTextTranslucent(uint8_t* dest, int16_t x, int16_t y, const std::string& text,
                         int16_t centre, const FontTable& bank, const FontTable& index);
// The number as formatGroupedNumber writes it, fixed advance.
void drawNumber(uint8_t* dest, int16_t x, int16_t y, int32_t number, int16_t centre,
                const FontTable& bank, const FontTable& index);
void drawNumberBright(uint8_t* dest, int16_t x, int16_t y, int32_t number, int16_t centre,
                      int16_t delta, const FontTable& bank, const FontTable& index);
void drawNumberTranslucent(uint8_t* dest, int16_t x, int16_t y, int32_t number, int16_t centre,
                           const FontTable& bank, const FontTable& index);
// Decimal with a "," before every third digit from the right: -1000 gives -1,000.
std::string formatGroupedNumber(int32_t n);
