// page.cpp -- fill, copy, retrace wait and the cell byte operations
#include "display/page.h"

#include <cstring>

void fillPage(uint8_t* dest, int16_t colour) {
    std::memset(dest, uint8_t(colour), PAGE_BYTES);
}

void copyPage(uint8_t* dest, const uint8_t* src) {
    std::memcpy(dest, src, PAGE_BYTES);
    Platform& p = platform();
    if (dest == p.displayMemory()) p.displayWritten();
}

void waitRetrace() {
    platform().waitRetrace();
}

void setCellHigh(int16_t& cell, int16_t value) {
    cell = int16_t((uint16_t(cell) & 0x00FF) | uint16_t((uint16_t(value) & 0xFF) << 8));
}

void setCellLow(int16_t& cell, int16_t value) {
    cell = int16_t((uint16_t(cell) & 0xFF00) | (uint16_t(value) & 0xFF));
}
