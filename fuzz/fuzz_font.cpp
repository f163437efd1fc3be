// fuzz_font.cpp -- arbitrary text, positions, centre flags and deltas through every font operation
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>

#include "font/text.h"
#include "runtime/error.h"

namespace {
struct Font {
    FontTable bank{"fuzzFontBank"}, index{"fuzzFontIndex"};
};

// Codes 32..127 with glyphs 1..12 pixels wide and 1..9 high: codes from 128 on have none.
const Font& plainFont() {
    static const Font f = [] {
        Font font;
        std::vector<int16_t> data;
        std::vector<int16_t> starts;
        for (int k = 1; k <= 96; ++k) {
            int w = 1 + k % 12, h = 1 + k % 9;
            starts.push_back(int16_t(data.size() + 1));
            data.push_back(int16_t(w * 8));
            data.push_back(int16_t(h));
            int pixels = w * h;
            for (int i = 0; i < (pixels + 1) / 2; ++i)
                data.push_back(int16_t((16 * (k % 16) + i % 16) | (i % 3 ? 0x0100 : 0)));
        }
        font.bank.resize(1, long(data.size()));
        font.index.resize(1, long(starts.size()));
        for (std::size_t i = 0; i < data.size(); ++i) font.bank.cells[i] = data[i];
        for (std::size_t i = 0; i < starts.size(); ++i) font.index.cells[i] = starts[i];
        return font;
    }();
    return f;
}

// All 224 codes, with headers that promise far more than the bank holds: widths whose low bits
// are set, widths that read as negative advances, zero and negative heights, and a last glyph
// that is only its header at the very end of the bank.
const Font& oddFont() {
    static const Font f = [] {
        Font font;
        const int16_t widths[] = {0, 7, 8, int16_t(0xFFF8), int16_t(0x8000), 96, 2560, 13};
        const int16_t heights[] = {1, 0, -1, 32767, 3, int16_t(0x8000), 200, 2};
        std::vector<int16_t> data, starts;
        for (int k = 1; k <= 224; ++k) {
            starts.push_back(int16_t(data.size() + 1));
            data.push_back(widths[k % 8]);
            data.push_back(heights[(k / 8) % 8]);
            if (k < 224)
                for (int i = 0; i < 3; ++i) data.push_back(int16_t(0x1F2F + k));
        }
        font.bank.resize(1, long(data.size()));
        font.index.resize(1, long(starts.size()));
        for (std::size_t i = 0; i < data.size(); ++i) font.bank.cells[i] = data[i];
        for (std::size_t i = 0; i < starts.size(); ++i) font.index.cells[i] = starts[i];
        return font;
    }();
    return f;
}

void require(bool ok) {
    if (!ok) __builtin_trap();
}

// The grouped text read back without its commas is the number again.
void checkGrouping(int32_t n) {
    std::string s = formatGroupedNumber(n), plain;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != ',') {
            plain += s[i];
            continue;
        }
        require(i > 0 && s[i - 1] != '-' && (s.size() - i - 1) % 4 == 3);
    }
    require(std::strtoll(plain.c_str(), nullptr, 10) == n && std::to_string(n) == plain);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const Font& font = in.ConsumeBool() ? oddFont() : plainFont();
    int op = in.ConsumeIntegralInRange(0, 7);
    auto x = in.ConsumeIntegral<int16_t>(), y = in.ConsumeIntegral<int16_t>();
    if (in.ConsumeBool()) {
        x = int16_t(x % 400);
        y = int16_t(y % 240);
    }
    auto centre = in.ConsumeBool() ? int16_t(-1) : in.ConsumeIntegral<int16_t>();
    auto delta = in.ConsumeIntegral<int16_t>();
    auto number = in.ConsumeIntegral<int32_t>();
    std::string text = in.ConsumeRemainingBytesAsString();
    checkGrouping(number);

    // Exactly 64,000 bytes on the heap, so a stray write lands in the sanitizer's red zone.
    std::unique_ptr<uint8_t[]> page(new uint8_t[64000]());
    uint8_t* d = page.get();
    const FontTable &b = font.bank, &ix = font.index;
    try {
        switch (op) {
        case 0:
            drawText(d, x, y, text, centre, b, ix);
            break;
        case 1:
            drawTextFixed(d, x, y, text, centre, b, ix);
            break;
        case 2:
            drawTextFixedTranslucent(d, x, y, text, centre, b, ix);
            break;
        case 3:
            drawTextBright(d, x, y, text, centre, delta, b, ix);
            break;
        case 4:
            drawTextTranslucent(d, x, y, text, centre, b, ix);
            break;
        case 5:
            drawNumber(d, x, y, number, centre, b, ix);
            break;
        case 6:
            drawNumberBright(d, x, y, number, centre, delta, b, ix);
            break;
        default:
            drawNumberTranslucent(d, x, y, number, centre, b, ix);
            break;
        }
    } catch (const RuntimeError& e) {
        // A character without a glyph is the only way a line can fail.
        require(e.code == ERR_SUBSCRIPT_OUT_OF_RANGE);
    }
    return 0;
}
