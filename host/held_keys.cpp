// held_keys.cpp -- the five controls' make codes and following them byte by byte
#include "host/held_keys.h"

#include <algorithm>

namespace {
// The game's scan codes, in ShownKey's order.
constexpr uint8_t MAKE_CODE[SHOWN_KEY_COUNT] = {0x48, 0x50, 0x4B, 0x4D, 0x39};
constexpr const char* LABEL[SHOWN_KEY_COUNT] = {"UP", "DOWN", "LEFT", "RIGHT", "FIRE"};
// A control not held shows at this alpha; the gap between labels, in the note's pixels.
constexpr uint8_t FAINT = 70;
constexpr int GAP = 4;
} // namespace

const char* shownKeyLabel(ShownKey key) {
    return LABEL[key];
}

void HeldKeys::feed(uint8_t byte) {
    for (int k = 0; k < SHOWN_KEY_COUNT; ++k)
        if ((byte & 0x7F) == MAKE_CODE[k]) {
            auto bit = uint8_t(1u << k);
            bits = (byte & 0x80) ? uint8_t(bits & ~bit) : uint8_t(bits | bit);
        }
}

NoteImage keyRowImage(const HeldKeys& keys, NoteDrawer draw) {
    if (!draw) return {};
    NoteImage label[SHOWN_KEY_COUNT];
    NoteImage row;
    for (int k = 0; k < SHOWN_KEY_COUNT; ++k) {
        label[k] = draw(LABEL[k]);
        row.width += label[k].width + (k ? GAP : 0);
        row.height = std::max(row.height, label[k].height);
    }
    row.rgba.assign(size_t(row.width) * size_t(row.height) * 4, 0);
    int left = 0;
    for (int k = 0; k < SHOWN_KEY_COUNT; ++k) {
        const NoteImage& l = label[k];
        uint8_t strength = keys.held(ShownKey(k)) ? 255 : FAINT;
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x) {
                const uint8_t* from = &l.rgba[(size_t(y) * size_t(l.width) + size_t(x)) * 4];
                uint8_t* to = &row.rgba[(size_t(y) * size_t(row.width) + size_t(left + x)) * 4];
                std::copy(from, from + 3, to);
                to[3] = uint8_t(from[3] * strength / 255);
            }
        left += l.width + GAP;
    }
    return row;
}
