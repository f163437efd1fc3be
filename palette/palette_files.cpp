// palette_files.cpp -- the long (".Pal") and RGB (".RGB") palette files: name completion, load,
// save
#include "palette/palette.h"

#include "platform/files.h"
#include "platform/platform.h"
#include "runtime/error.h"

namespace {
constexpr std::size_t LONG_PALETTE_BYTES = 1024;

// Any "." counts as an extension, even one in a directory name such as "..\SKY"; a name without
// one keeps at most keep characters (cutting into the path if need be) and gets extension.
void completeName(std::string& name, std::size_t keep, const char* extension) {
    if (name.find('.') != std::string::npos) return;
    name = name.substr(0, keep) + extension;
}

int32_t littleEndian32(const uint8_t* b) {
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                   uint32_t(b[3]) << 24);
}
} // namespace

void loadPalette(std::string& name) {
    if (name.empty()) raiseError(ERR_OUT_OF_DATA);
    completeName(name, 8, ".Pal");
    openFile(1, name);
    uint8_t records[LONG_PALETTE_BYTES] = {};
    readFileBytes(1, 0, records, LONG_PALETTE_BYTES);

    ColourRegisters& dac = platform().dac;
    for (std::size_t i = 0; i < 256; ++i) {
        int16_t red, green, blue;
        decodePaletteRecord(records + 4 * i, red, green, blue);
        dac.setWriteIndex(uint8_t(i));
        dac.writeComponent(red);
        dac.writeComponent(green);
        dac.writeComponent(blue);
    }
    closeAllFiles();
}

void decodePaletteRecord(const uint8_t* record, int16_t& red, int16_t& green, int16_t& blue) {
    // Decoded by division, as the record was built by multiplication: with a fourth byte of 80h
    // or more the record is negative and its low bytes come out shifted.
    int32_t v = littleEndian32(record);
    int32_t b = v / 65536;
    v -= b * 65536;
    int32_t g = v / 256;
    v -= g * 256;
    red = int16_t(v & 0xFF);
    green = int16_t(g & 0xFF);
    blue = int16_t(b & 0xFF);
}

void loadRgbPalette(std::string& name, PaletteBlock& block, int16_t apply) {
    completeName(name, std::string::npos, ".RGB");
    int16_t number = freeFileNumber();
    openFile(number, name);
    PaletteBlock buffer(PALETTE_BLOCK_BYTES);
    std::size_t got = readFileBytes(number, 0, buffer.data(), PALETTE_BLOCK_BYTES);
    closeFile(number);
    if (got < PALETTE_BLOCK_BYTES) return;

    if (apply != 0) writePalette(buffer);
    block = std::move(buffer);
}

void savePalette(std::string& name) {
    completeName(name, 8, ".Pal");
    PaletteBlock buffer;
    readPalette(buffer);
    int16_t number = freeFileNumber();
    openFile(number, name);
    writeFileBytes(number, 0, buffer.data(), PALETTE_BLOCK_BYTES);
    closeFile(number);
}
