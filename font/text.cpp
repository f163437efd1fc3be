// text.cpp -- the eight text and number operations on one core, and grouped numbers
#include "font/text.h"

#include <cstdint>

#include "display/image_bank.h"
#include "display/sprite.h"

namespace {
constexpr int16_t CENTRE = -1;
constexpr int16_t LINE_WIDTH = 320;

enum class Advance { OwnWidth, Fixed };

using GlyphBlit = void (*)(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t delta);

void blitTransparent(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t) {
    drawSpriteTransparent(dest, x, y, image);
}
void blitTranslucent(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t) {
    drawSpriteTranslucent(dest, x, y, image);
}
void blitBright(uint8_t* dest, int16_t x, int16_t y, SpriteImage image, int16_t delta) {
    drawSpriteBrightness(dest, x, y, image, delta);
}

// Character code c is image c - 31; codes below 32 or past the last glyph fail at the lookup.
long glyphOf(char c) {
    return long(uint8_t(c)) - 31;
}

// The stored width x 8 of glyph k.
int16_t widthField(const FontTable& bank, const FontTable& index, long k) {
    return bank[index[k]];
}

// The width field of an image the bank has already handed out (always at least one element).
int16_t widthField(SpriteImage glyph) {
    return int16_t(glyph.bytes[0] | glyph.bytes[1] << 8);
}

template <GlyphBlit blit>
void drawLine(uint8_t* dest, int16_t x, int16_t y, const std::string& text, int16_t centre,
              Advance advance, int16_t delta, const FontTable& bank, const FontTable& index) {
    int16_t fixed = 0;
    if (advance == Advance::Fixed) fixed = int16_t(widthField(bank, index, 1) / 8);

    // The pen is wider than 16 bits so that a line running far off the right edge never wraps
    // round onto the surface again; positions past the 16-bit range are off it anyway.
    long penX = x;
    if (centre == CENTRE) {
        int16_t total = 0; // both sums wrap at 16 bits
        if (advance == Advance::OwnWidth) {
            for (char c : text) total = int16_t(total + widthField(bank, index, glyphOf(c)));
            total = int16_t(total / 8);
        } else {
            total = int16_t(long(text.size() & 0xFFFF) * fixed);
        }
        penX = (LINE_WIDTH - total) / 2;
    }

    for (char c : text) {
        SpriteImage glyph = bankImage(bank, index, glyphOf(c));
        if (penX >= INT16_MIN && penX <= INT16_MAX) blit(dest, int16_t(penX), y, glyph, delta);
        penX += advance == Advance::Fixed ? fixed : widthField(glyph) / 8;
    }
}
} // namespace

void drawText(uint8_t* dest, int16_t x, int16_t y, const std::string& text, int16_t centre,
              const FontTable& bank, const FontTable& index) {
    drawLine<blitTransparent>(dest, x, y, text, centre, Advance::OwnWidth, 0, bank, index);
}

void drawTextFixed(uint8_t* dest, int16_t x, int16_t y, const std::string& text, int16_t centre,
                   const FontTable& bank, const FontTable& index) {
    drawLine<blitTransparent>(dest, x, y, text, centre, Advance::Fixed, 0, bank, index);
}

void drawTextFixedTranslucent(uint8_t* dest, int16_t x, int16_t y, const std::string& text,
                              int16_t centre, const FontTable& bank, const FontTable& index) {
    drawLine<blitTranslucent>(dest, x, y, text, centre, Advance::Fixed, 0, bank, index);
}

void drawTextBright(uint8_t* dest, int16_t x, int16_t y, const std::string& text, int16_t centre,
                    int16_t delta, const FontTable& bank, const FontTable& index) {
    drawLine<blitBright>(dest, x, y, text, centre, Advance::OwnWidth, delta, bank, index);
}

void drawTextTranslucent(uint8_t* dest, int16_t x, int16_t y, const std::string& text,
                         int16_t centre, const FontTable& bank, const FontTable& index) {
    drawLine<blitTranslucent>(dest, x, y, text, centre, Advance::OwnWidth, 0, bank, index);
}

void drawNumber(uint8_t* dest, int16_t x, int16_t y, int32_t number, int16_t centre,
                const FontTable& bank, const FontTable& index) {
    drawLine<blitTransparent>(dest, x, y, formatGroupedNumber(number), centre, Advance::Fixed, 0,
                              bank, index);
}

void drawNumberBright(uint8_t* dest, int16_t x, int16_t y, int32_t number, int16_t centre,
                      int16_t delta, const FontTable& bank, const FontTable& index) {
    drawLine<blitBright>(dest, x, y, formatGroupedNumber(number), centre, Advance::Fixed, delta,
                         bank, index);
}

void drawNumberTranslucent(uint8_t* dest, int16_t x, int16_t y, int32_t number, int16_t centre,
                           const FontTable& bank, const FontTable& index) {
    drawLine<blitTranslucent>(dest, x, y, formatGroupedNumber(number), centre, Advance::Fixed, 0,
                              bank, index);
}

std::string formatGroupedNumber(int32_t n) {
    int64_t v = n; // -2147483648 has no 32-bit negation
    std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out = v < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
