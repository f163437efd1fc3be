// fuzz_palette.cpp -- any bytes as a palette file in both layouts, then as blocks and ranges for
// every block and range operation of the palette module
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_scratch.h"
#include "palette/palette.h"
#include "palette/palette_effects.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "runtime/error.h"

namespace {
void require(bool ok) {
    if (!ok) __builtin_trap();
}

PaletteBlock registers() {
    PaletteBlock b;
    readPalette(b);
    return b;
}

// A long record decodes to its first three bytes while its sign byte is clear; past the end of
// the file an entry is black.
void checkLongLoad(const uint8_t* data, std::size_t size) {
    PaletteBlock regs = registers();
    for (std::size_t i = 0; i < 256; ++i) {
        std::size_t at = 4 * i;
        if (at >= size) {
            for (std::size_t c = 0; c < 3; ++c) require(regs[3 * i + c] == 0);
        } else if (at + 4 <= size && data[at + 3] < 0x80) {
            for (std::size_t c = 0; c < 3; ++c) require(regs[3 * i + c] == (data[at + c] & 63));
        }
    }
}

void checkRgbLoad(const uint8_t* data, std::size_t size, const PaletteBlock& before,
                  const PaletteBlock& block) {
    PaletteBlock regs = registers();
    if (size < PALETTE_BLOCK_BYTES) {
        require(regs == before && block.empty());
        return;
    }
    require(block.size() == PALETTE_BLOCK_BYTES);
    for (std::size_t i = 0; i < PALETTE_BLOCK_BYTES; ++i) {
        require(block[i] == data[i]);
        require(regs[i] == (data[i] & 63));
    }
}

// One operation chosen by the input, with its block, range and step count from the input too.
void runOne(FuzzedDataProvider& in, const PaletteBlock& fileBlock) {
    PaletteBlock block =
        in.ConsumeBool() ? fileBlock
                         : in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 800));
    // Mostly ranges around the 256 entries and their wrap; now and then any 16-bit pair, which
    // costs a sweep of up to 65,536 entries.
    bool wide = in.ConsumeIntegralInRange(0, 7) == 0;
    auto end = [&] {
        return wide ? in.ConsumeIntegral<int16_t>() : in.ConsumeIntegralInRange<int16_t>(-300, 600);
    };
    int16_t first = end(), last = end();
    auto steps = in.ConsumeIntegralInRange<int16_t>(-2, 3);
    auto red = in.ConsumeIntegral<int16_t>(), green = in.ConsumeIntegral<int16_t>(),
         blue = in.ConsumeIntegral<int16_t>();
    int op = in.ConsumeIntegralInRange(0, 11);
    switch (op) {
    case 0:
        writePalette(block);
        break;
    case 1:
        fadeToPalette(block, steps);
        break;
    case 2:
        fadeRangeToPalette(first, last, block, steps);
        break;
    case 3:
        fadeToColour(red, green, blue, steps);
        break;
    case 4:
        fadeRangeToColour(first, last, red, green, blue, steps);
        break;
    case 5:
        stepRangeToPalette(first, last, block);
        break;
    case 6:
        stepRangeToColour(first, last, red, green, blue);
        break;
    case 7: {
        PaletteBlock before = registers();
        invertPalette();
        invertPalette();
        require(registers() == before);
        break;
    }
    case 8:
    case 9: {
        PaletteBlock before = registers();
        int16_t f = first, l = last;
        rotateRangeDown(f, l);
        require(f <= l);
        rotateRangeUp(f, l);
        // Ranges past 255 wrap onto themselves; only a range of distinct entries comes back.
        if (f >= 0 && l <= 255) require(registers() == before);
        break;
    }
    case 10:
        writeColour(first, red, green, blue);
        break;
    case 11: {
        int16_t r = -1, g = -1, b = -1;
        readColour(first, r, g, b);
        require(r >= 0 && r <= 63 && g >= 0 && g <= 63 && b >= 0 && b <= 63);
        break;
    }
    }
    // A fade hands back the step count it used, never one below 1.
    require(steps >= 1 || op < 1 || op > 4);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static HeadlessPlatform p;
    installPlatform(&p);
    closeAllFiles();

    std::string longName = writeScratchFile("Fuzz.Pal", data, size);
    loadPalette(longName);
    checkLongLoad(data, size);

    std::string rgbName = writeScratchFile("Fuzz.RGB", data, size);
    PaletteBlock before = registers(), block;
    loadRgbPalette(rgbName, block, 1);
    checkRgbLoad(data, size, before, block);

    FuzzedDataProvider in(data, size);
    for (int op = 0; op < 4 && in.remaining_bytes() > 0; ++op) {
        try {
            runOne(in, block);
        } catch (const RuntimeError& e) {
            // A block too short for its entries, or a range reaching past entry 255.
            require(e.code == ERR_ILLEGAL_FUNCTION_CALL || e.code == ERR_SUBSCRIPT_OUT_OF_RANGE);
        }
    }
    require(!fileIsOpen(1) && freeFileNumber() == 1);
    installPlatform(nullptr);
    return 0;
}
