// page.h -- the page buffer's operations: fill, copy to the display, retrace wait, cell bytes
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Every byte of the 320 x 200 surface becomes the low 8 bits of colour.
void fillPage(uint8_t* dest, int16_t colour);
// Copies the 64,000 bytes of src to dest (destination first).
void copyPage(uint8_t* dest, const uint8_t* src);
// copyPage, then fillPage(src, 0), in one pass over src while each line of it is in the cache:
// the loop's copy of a frame and the fill that starts the next. The display's owner is told of
// the copy after both.
void copyPageAndClear(uint8_t* dest, uint8_t* src);
// Returns at the start of the next vertical retrace.
void waitRetrace();

// A map cell keeps two byte-sized values: the low byte and the high byte of an int16.
void setCellHigh(int16_t& cell, int16_t value);
void setCellLow(int16_t& cell, int16_t value);
inline int16_t highByte(int16_t value) {
    return int16_t((uint16_t(value) >> 8) & 0xFF);
}
inline int16_t lowByte(int16_t value) {
    return int16_t(uint16_t(value) & 0xFF);
}
