// palette_registers.cpp -- one entry or all 256 through the colour registers' index and data ports
#include "palette/palette.h"

#include "platform/platform.h"
#include "runtime/error.h"

void readColour(int16_t index, int16_t& red, int16_t& green, int16_t& blue) {
    ColourRegisters& dac = platform().dac;
    dac.setReadIndex(uint8_t(index));
    red = dac.readComponent();
    green = dac.readComponent();
    blue = dac.readComponent();
}

void writeColour(int16_t index, int16_t red, int16_t green, int16_t blue) {
    ColourRegisters& dac = platform().dac;
    dac.setWriteIndex(uint8_t(index));
    dac.writeComponent(int16_t(red & 0xFF));
    dac.writeComponent(int16_t(green & 0xFF));
    dac.writeComponent(int16_t(blue & 0xFF));
}

void readPalette(PaletteBlock& block) {
    ColourRegisters& dac = platform().dac;
    PaletteBlock buffer(PALETTE_BLOCK_BYTES);
    dac.setReadIndex(0);
    for (uint8_t& c : buffer) c = dac.readComponent();
    block = std::move(buffer);
}

void writePalette(const PaletteBlock& block) {
    ColourRegisters& dac = platform().dac;
    dac.setWriteIndex(0);
    std::size_t n = block.size() < PALETTE_BLOCK_BYTES ? block.size() : PALETTE_BLOCK_BYTES;
    for (std::size_t i = 0; i < n; ++i) dac.writeComponent(block[i]);
    // The game takes the bytes one by one, so a short block fails only where it runs out.
    if (n < PALETTE_BLOCK_BYTES) raiseError(ERR_ILLEGAL_FUNCTION_CALL);
}
