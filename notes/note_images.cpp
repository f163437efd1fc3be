// note_images.cpp -- a note's text through the font module into a small RGBA image
#include "notes/note_images.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "display/image_bank.h"
#include "font/text.h"
#include "host/colour.h"
#include "palette/palette.h"
#include "platform/platform.h"
#include "runtime/error.h"

namespace {
FontTable noteBank("noteFontBank"), noteIndex("noteFontIndex");
// The palette file's colours, widened to 8 bits as the window shows the registers.
std::array<std::array<uint8_t, 3>, 256> noteColours{};
bool loaded = false;

bool readNoteColours(const std::string& paletteFile) {
    std::ifstream in(paletteFile, std::ios::binary);
    std::array<char, 1024> records{};
    if (!in.read(records.data(), records.size())) return false;
    for (std::size_t i = 0; i < 256; ++i) {
        int16_t rgb[3];
        decodePaletteRecord(reinterpret_cast<const uint8_t*>(records.data()) + 4 * i, rgb[0],
                            rgb[1], rgb[2]);
        for (int c = 0; c < 3; ++c) {
            noteColours[i][std::size_t(c)] = widenComponent(uint8_t(rgb[c] & 63));
        }
    }
    return true;
}
} // namespace

bool loadNoteFont(const std::string& fontFile, const std::string& paletteFile) {
    // The game's loader creates a missing file empty, as DOS did: a start in the wrong folder
    // would leave one there before the game's own check of the banks refuses it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fontFile, ec) ||
        !std::filesystem::is_regular_file(paletteFile, ec))
        return loaded = false;
    try {
        loadImageArray(fontFile, noteBank);
        buildImageIndex(noteBank, noteIndex);
        loaded = readNoteColours(paletteFile);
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
    // The glyphs carry their own shading and shadow; a margin of one pixel on every side.
    img.width = right + 2;
    img.height = bottom + 2;
    img.rgba.assign(size_t(img.width) * size_t(img.height) * 4, 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t ink = page[size_t(y) * SCREEN_WIDTH + size_t(x)];
            if (ink == 0) continue;
            uint8_t* px = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            for (std::size_t c = 0; c < 3; ++c) px[c] = noteColours[ink][c];
            px[3] = 255;
        }
    return img;
}
