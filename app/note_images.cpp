// note_images.cpp -- a note's text through the font module into a small RGBA image
#include "app/note_images.h"

#include <algorithm>
#include <array>

#include "display/image_bank.h"
#include "font/text.h"
#include "platform/platform.h"
#include "runtime/error.h"

namespace {
FontTable noteBank("noteFontBank"), noteIndex("noteFontIndex");
bool loaded = false;
} // namespace

bool loadNoteFont(const std::string& fontFile) {
    try {
        loadImageArray(fontFile, noteBank);
        buildImageIndex(noteBank, noteIndex);
        loaded = true;
    } catch (const RuntimeError&) { loaded = false; }
    return loaded;
}

NoteImage drawNoteImage(const std::string& text) {
    if (!loaded || text.empty()) return {};
    // Drawn on a page of its own at (1, 1), so the glyphs never touch its edges.
    static std::array<uint8_t, PAGE_BYTES> page;
    page.fill(0);
    try {
        drawText(page.data(), 1, 1, text, 0, noteBank, noteIndex);
    } catch (const RuntimeError&) { return {}; }
    int right = 0, bottom = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (page[size_t(y) * SCREEN_WIDTH + size_t(x)]) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (right == 0) return {};
    NoteImage img;
    // One more column and row for the shadow, and the margin on every side.
    img.width = right + 3;
    img.height = bottom + 3;
    img.rgba.assign(size_t(img.width) * size_t(img.height) * 4, 0);
    auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT &&
               page[size_t(y) * SCREEN_WIDTH + size_t(x)] != 0;
    };
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* px = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            if (ink(x, y)) {
                px[0] = px[1] = px[2] = 255;
                px[3] = 255;
            } else if (ink(x - 1, y - 1)) {
                px[3] = 255; // the shadow, black
            }
        }
    return img;
}
