// palette_effects.cpp -- timed fades, single-unit fade steps, inversion and rotation
#include "palette/palette_effects.h"

#include <algorithm>
#include <array>
#include <utility>

#include "display/page.h"
#include "platform/platform.h"
#include "runtime/error.h"
#include "runtime/numbers.h"
#include "runtime/table.h"

PaletteStepCounters paletteStepCounters;

namespace {
using Rgb = std::array<int16_t, 3>;
using TargetTable = Table<Rgb, 0, 255>;

struct FadeEntry {
    std::array<float, 3> current{};
    std::array<float, 3> increment{};
};

void orderRange(int16_t& first, int16_t& last) {
    if (first > last) std::swap(first, last);
}

// The targets of all 256 entries from the block's first 768 bytes, even when only a range fades.
TargetTable paletteTargets(const PaletteBlock& block, const char* tableName) {
    if (block.size() < PALETTE_BLOCK_BYTES) raiseError(ERR_ILLEGAL_FUNCTION_CALL);
    TargetTable target(tableName);
    for (long i = 0; i < 256; ++i) {
        std::size_t at = std::size_t(i) * 3;
        target[i] = {block[at], block[at + 1], block[at + 2]};
    }
    return target;
}

// One timed fade over entries first..last (already in order) toward either the block's entries
// or one colour. The whole-palette forms write index 0 once per frame and let the registers
// advance; the range forms write each entry's index.
void runFade(int16_t first, int16_t last, bool wholePalette, int16_t steps,
             const PaletteBlock* block, const Rgb& colour) {
    PaletteBlock snapshot;
    readPalette(snapshot);
    Table<FadeEntry, 0, 255> entry("fadeEntry");
    for (long i = 0; i < 256; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            entry[i].current[c] = float(snapshot[std::size_t(i) * 3 + c]);

    TargetTable target("fadeTarget");
    if (block) {
        target = paletteTargets(*block, "fadeTarget");
    } else {
        for (long i = 0; i < 256; ++i) target[i] = colour;
    }

    // The range is checked here, entry by entry, before any register is written. Plain float
    // division and addition: evaluated wider and stored as singles they give the same values.
    for (long i = first; i <= last; ++i) {
        FadeEntry& e = entry[i];
        const Rgb& t = target[i];
        for (std::size_t c = 0; c < 3; ++c)
            e.increment[c] = (float(t[c]) - e.current[c]) / float(steps);
    }

    ColourRegisters& dac = platform().dac;
    auto writeEntry = [&](long i) {
        for (float v : entry[i].current) dac.writeComponent(int16_t(roundToInt16(v) & 0xFF));
    };
    for (long frame = 0; frame < steps; ++frame) {
        for (long i = first; i <= last; ++i)
            for (std::size_t c = 0; c < 3; ++c) entry[i].current[c] += entry[i].increment[c];
        waitRetrace();
        if (wholePalette) {
            dac.setWriteIndex(0);
            for (long i = 0; i < 256; ++i) writeEntry(i);
        } else {
            for (long i = first; i <= last; ++i) {
                dac.setWriteIndex(uint8_t(i));
                writeEntry(i);
            }
        }
    }
}

void atLeastOneStep(int16_t& steps) {
    if (steps < 1) steps = 1;
}

// Counts a call of a step operation: calls 1..63 step, the 64th resets the counter and does not.
bool countStepCall(int16_t& counter) {
    if (++counter > 63) {
        counter = 0;
        return false;
    }
    return true;
}

int16_t stepToward(int16_t component, int16_t target) {
    if (component < target) return int16_t(component + 1);
    if (component > target) return int16_t(component - 1);
    return component;
}

void rotateRange(int16_t& first, int16_t& last, bool down) {
    orderRange(first, last);
    DynTable<Rgb> list("rotationList");
    list.resize(first, last);
    for (long i = first; i <= last; ++i) readColour(int16_t(i), list[i][0], list[i][1], list[i][2]);
    if (down) {
        std::rotate(list.cells.begin(), list.cells.begin() + 1, list.cells.end());
    } else {
        std::rotate(list.cells.rbegin(), list.cells.rbegin() + 1, list.cells.rend());
    }
    for (long i = first; i <= last; ++i)
        writeColour(int16_t(i), list[i][0], list[i][1], list[i][2]);
}
} // namespace

void fadeToColour(int16_t red, int16_t green, int16_t blue, int16_t& steps) {
    atLeastOneStep(steps);
    runFade(0, 255, true, steps, nullptr, {red, green, blue});
}

void fadeToPalette(const PaletteBlock& block, int16_t& steps) {
    atLeastOneStep(steps);
    runFade(0, 255, true, steps, &block, {});
}

void fadeRangeToColour(int16_t& first, int16_t& last, int16_t red, int16_t green, int16_t blue,
                       int16_t& steps) {
    atLeastOneStep(steps);
    orderRange(first, last);
    runFade(first, last, false, steps, nullptr, {red, green, blue});
}

void fadeRangeToPalette(int16_t& first, int16_t& last, const PaletteBlock& block, int16_t& steps) {
    atLeastOneStep(steps);
    orderRange(first, last);
    runFade(first, last, false, steps, &block, {});
}

void stepRangeToColour(int16_t& first, int16_t& last, int16_t red, int16_t green, int16_t blue) {
    orderRange(first, last);
    if (!countStepCall(paletteStepCounters.toColour)) return;
    for (long i = first; i <= last; ++i) {
        int16_t r, g, b;
        readColour(int16_t(i), r, g, b);
        writeColour(int16_t(i), stepToward(r, red), stepToward(g, green), stepToward(b, blue));
    }
}

void stepRangeToPalette(int16_t& first, int16_t& last, const PaletteBlock& block) {
    // Unlike stepRangeToColour, the range is put in order only after the call has been counted
    // and the targets read, so the resting call leaves first and last as they came.
    if (!countStepCall(paletteStepCounters.toPalette)) return;
    TargetTable target = paletteTargets(block, "stepTarget");
    orderRange(first, last);
    for (long i = first; i <= last; ++i) {
        int16_t r, g, b;
        readColour(int16_t(i), r, g, b);
        const Rgb& t = target[i];
        writeColour(int16_t(i), stepToward(r, t[0]), stepToward(g, t[1]), stepToward(b, t[2]));
    }
}

void invertPalette() {
    for (int16_t i = 0; i < 256; ++i) {
        int16_t r, g, b;
        readColour(i, r, g, b);
        writeColour(i, int16_t(63 - r), int16_t(63 - g), int16_t(63 - b));
    }
}

void rotateRangeDown(int16_t& first, int16_t& last) {
    rotateRange(first, last, true);
}

void rotateRangeUp(int16_t& first, int16_t& last) {
    rotateRange(first, last, false);
}
