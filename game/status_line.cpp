// status_line.cpp -- the status line's glyphs put together into one sprite
#include "game/status_line.h"

#include <algorithm>

#include "display/sprite.h"
#include "font/text.h"
#include "game/state.h"

namespace {
constexpr int16_t LINE_X = 0, LINE_Y = 176;
} // namespace

// The flag drops first and rises only at the end, so a compose cut short by a failed allocation is
// done again at the next draw.
void StatusLine::compose(const std::string& text) {
    composed = false;
    scratch.assign(PAGE_BYTES, 0);
    drawText(scratch.data(), LINE_X, LINE_Y, text, 0, fontBank, fontIndex);
    // Glyphs go down from their top row, so nothing above the line's row is drawn.
    int x0 = SCREEN_WIDTH, x1 = -1, y0 = SCREEN_HEIGHT, y1 = -1;
    for (int y = LINE_Y; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (scratch[std::size_t(y * SCREEN_WIDTH + x)] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                // Rows are visited downwards, so the latest one with a pixel is the lowest and
                // needs no max.
                y1 = y;
            }
    sprite.clear();
    if (x1 >= 0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        // The header holds the width in bits and then the height, low byte first: 40 pixels give
        // 320, stored as 64, 1.
        sprite = {uint8_t(w * 8), uint8_t(w * 8 >> 8), uint8_t(h), uint8_t(h >> 8)};
        for (int y = y0; y <= y1; ++y) {
            const uint8_t* row = scratch.data() + y * SCREEN_WIDTH;
            sprite.insert(sprite.end(), row + x0, row + x1 + 1);
        }
        left = int16_t(x0);
        top = int16_t(y0);
    }
    shown = text;
    composed = true;
}

void StatusLine::draw(uint8_t* dest, const std::string& text) {
    if (!composed || text != shown) compose(text);
    // A text without pixels leaves the sprite empty but still counts as composed, so it is not
    // scanned again.
    if (!sprite.empty()) drawSpriteTransparent(dest, left, top, {sprite.data(), sprite.size()});
}
