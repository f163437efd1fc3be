// palette_effects.h -- timed fades, single-unit fade steps, inversion and rotation of the palette
//
// Ranges are inclusive entry numbers; a range given as first > last is exchanged into ascending
// order, in the caller's variables too. Library operations: the game itself calls none of them.
#pragma once

#include <cstdint>

#include "palette/palette.h"

// The timed fades take a snapshot of all 256 entries and move them to the target over steps
// retraces, writing each frame straight after its retrace begins; steps below 1 become 1, in the
// caller's variable too. A palette target reads the block's first 768 bytes (a shorter block:
// "Illegal function call"); a range outside 0..255 raises "Subscript out of range". Both before
// any register changes.
void fadeToColour(int16_t red, int16_t green, int16_t blue, int16_t& steps);
void fadeToPalette(const PaletteBlock& block, int16_t& steps);
void fadeRangeToColour(int16_t& first, int16_t& last, int16_t red, int16_t green, int16_t blue,
                       int16_t& steps);
void fadeRangeToPalette(int16_t& first, int16_t& last, const PaletteBlock& block, int16_t& steps);

// Move each component of the range one unit toward its target, with no retrace wait: a caller
// that calls once per frame reaches any 6-bit target within 63 frames. Each operation counts its
// own calls, and every 64th call changes nothing. stepRangeToColour wraps a range past 255 to
// entry 0; stepRangeToPalette raises "Subscript out of range" at the first entry outside 0..255,
// having stepped the ones before it, and on its 64th call leaves first and last as given.
void stepRangeToColour(int16_t& first, int16_t& last, int16_t red, int16_t green, int16_t blue);
void stepRangeToPalette(int16_t& first, int16_t& last, const PaletteBlock& block);

// Every component c of all 256 entries becomes 63 - c.
void invertPalette();
// Each entry of the range takes the colour of the next one; the last takes the first's.
void rotateRangeDown(int16_t& first, int16_t& last);
// Each entry of the range takes the colour of the previous one; the first takes the last's.
void rotateRangeUp(int16_t& first, int16_t& last);

// The step operations' call counters, 0 at program start; kept here so a test can reset them.
struct PaletteStepCounters {
    int16_t toColour = 0;
    int16_t toPalette = 0;
};
extern PaletteStepCounters paletteStepCounters;
