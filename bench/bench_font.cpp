// bench_font.cpp -- the status line through drawText beside the same seven glyphs blitted directly
// and the line kept as one sprite, as the game draws it
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "display/image_bank.h"
#include "display/page.h"
#include "display/sprite.h"
#include "font/text.h"
#include "game/state.h"
#include "game/status_line.h"

namespace {
alignas(64) uint8_t target[PAGE_BYTES];

// 224 glyphs of 6 x 8 pixels, a glyph's colour being its image number.
struct BenchFont {
    FontTable bank{"fontBank"}, index{"fontIndex"};
    BenchFont() {
        std::vector<int16_t> words;
        index.resize(1, 224);
        for (long k = 1; k <= 224; ++k) {
            index[k] = int16_t(words.size() + 1);
            words.push_back(6 * 8);
            words.push_back(8);
            words.insert(words.end(), 24, int16_t(k | k << 8));
        }
        bank.resize(1, long(words.size()));
        for (std::size_t i = 0; i < words.size(); ++i) bank[long(i) + 1] = words[i];
    }
};

const std::string LINE = "Fps: 70";

void BM_drawTextStatusLine(benchmark::State& st) {
    BenchFont f;
    for (auto _ : st) {
        drawText(target, 0, 176, LINE, 0, f.bank, f.index);
        benchmark::ClobberMemory();
    }
}

void BM_sevenGlyphBlits(benchmark::State& st) {
    BenchFont f;
    std::vector<SpriteImage> glyphs;
    for (char c : LINE) glyphs.push_back(bankImage(f.bank, f.index, long(uint8_t(c)) - 31));
    for (auto _ : st) {
        int16_t x = 0;
        for (const SpriteImage& g : glyphs) {
            drawSpriteTransparent(target, x, 176, g);
            x = int16_t(x + 6);
        }
        benchmark::ClobberMemory();
    }
}
// The same text every frame: its sprite drawn, as between two changes of the count.
void BM_statusLineKept(benchmark::State& st) {
    BenchFont f;
    fontBank = f.bank;
    fontIndex = f.index;
    StatusLine line;
    for (auto _ : st) {
        line.draw(target, LINE);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_drawTextStatusLine);
BENCHMARK(BM_statusLineKept);
BENCHMARK(BM_sevenGlyphBlits);
