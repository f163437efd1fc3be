// fuzz_bank.cpp -- any image file loaded as a bank, then every image drawn and tested every way
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "display/image_bank.h"
#include "display/sprite.h"
#include "fuzz/fuzz_scratch.h"
#include "runtime/error.h"

namespace {
struct Place {
    int16_t x, y;
};

// Inside, overhanging each edge, and far off the surface on every side.
constexpr Place PLACES[] = {{100, 60},   {-7, -5},        {313, 195},
                            {-300, 120}, {-32768, 32767}, {32767, -32768}};

// Every image meets every other in banks of up to this many; in larger ones it meets this many
// that follow it (round to the start), which keeps a run of a font-sized bank quick.
constexpr long PARTNERS = 32;

void drawEveryWay(uint8_t* page, SpriteImage im) {
    for (Place at : PLACES) {
        drawSpriteOpaque(page, at.x, at.y, im);
        drawSpriteTransparent(page, at.x, at.y, im);
        drawSpriteTranslucent(page, at.x, at.y, im);
        drawSpriteSilhouette(page, at.x, at.y, im, 0x10F);
        drawSpriteBrightness(page, at.x, at.y, im, -200);
        drawSpriteBrightness(page, at.x, at.y, im, 0x7F);
        int16_t under = collideSpritePage(page, at.x, at.y, im);
        if (under < -128 || under > 127) __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string file = writeScratchFile("Fuzz.Put", data, size);
    ImageTable bank("fuzzBank"), index("fuzzIndex");
    try {
        loadImageArray(file, bank);
        buildImageIndex(bank, index);
    } catch (const RuntimeError& e) {
        // A file too short, too long or walking off its data is the loader's to refuse.
        if (e.code != ERR_SUBSCRIPT_OUT_OF_RANGE && e.code != ERR_OVERFLOW) __builtin_trap();
        return 0;
    }
    if (index.count() < 1 || index.count() > 1000) __builtin_trap();

    // Exactly 64,000 bytes on the heap, so a stray write lands in the sanitizer's red zone.
    std::unique_ptr<uint8_t[]> page(new uint8_t[64000]());
    for (long n = index.lo; n <= index.hi; ++n) drawEveryWay(page.get(), bankImage(bank, index, n));
    long count = index.count();
    for (long a = 0; a < count; ++a)
        for (long k = 0; k < std::min(count, PARTNERS); ++k) {
            long b = (a + k) % count;
            SpriteImage ia = bankImage(bank, index, index.lo + a);
            SpriteImage ib = bankImage(bank, index, index.lo + b);
            for (Place at : {Place{3, -2}, Place{-32768, 32767}}) {
                int16_t hit =
                    collideSprites(10, 10, ia, int16_t(10 + at.x), int16_t(10 + at.y), ib);
                if (hit < 0 || hit > 255) __builtin_trap();
            }
        }
    return 0;
}
