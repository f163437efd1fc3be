// bench_palette.cpp -- a 70-frame whole-palette fade beside the bare register traffic it needs
#include <benchmark/benchmark.h>

#include "palette/palette_effects.h"
#include "platform/headless/headless.h"

namespace {
PaletteBlock shades(uint8_t base) {
    PaletteBlock b(768);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = uint8_t((base + i) % 64);
    return b;
}

// Fades back and forth between two palettes, 70 frames each way (the headless retrace returns
// at once, so this is the arithmetic and the writes of each frame).
void BM_fadeToPalette70(benchmark::State& st) {
    HeadlessPlatform p;
    installPlatform(&p);
    const PaletteBlock a = shades(0), b = shades(31);
    bool toA = false;
    for (auto _ : st) {
        int16_t steps = 70;
        fadeToPalette(toA ? a : b, steps);
        toA = !toA;
    }
    installPlatform(nullptr);
}

// The peer: the same 70 frames of 768 component writes after one index write, and no arithmetic.
void BM_registerWrites70(benchmark::State& st) {
    HeadlessPlatform p;
    installPlatform(&p);
    const PaletteBlock a = shades(0);
    for (auto _ : st) {
        for (int frame = 0; frame < 70; ++frame) {
            p.dac.setWriteIndex(0);
            for (uint8_t c : a) p.dac.writeComponent(c);
        }
        benchmark::ClobberMemory();
    }
    installPlatform(nullptr);
}
} // namespace

BENCHMARK(BM_fadeToPalette70);
BENCHMARK(BM_registerWrites70);
