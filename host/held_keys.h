// held_keys.h -- which of the game's five controls are held, from the key bytes the game hears
//
// A replay shows the keys its frames were played with: the tracker follows the bytes handed to
// the game's keyboard handler and reads them as the handler does (a byte with bit 7 set releases
// its code, any other holds it), so the cursor keys and the number pad's both steer.
#pragma once

#include <cstdint>

#include "host/notes.h"

enum ShownKey : uint8_t { SHOWN_UP, SHOWN_DOWN, SHOWN_LEFT, SHOWN_RIGHT, SHOWN_FIRE };
constexpr int SHOWN_KEY_COUNT = 5;

// "UP", "DOWN", "LEFT", "RIGHT", "FIRE".
const char* shownKeyLabel(ShownKey key);

struct HeldKeys {
    // One byte as the game's handler takes it.
    void feed(uint8_t byte);
    bool held(ShownKey key) const { return (bits >> key & 1) != 0; }
    bool operator==(const HeldKeys&) const = default;

    uint8_t bits = 0; // bit ShownKey set while that control is held
};

// The key row a replay shows over the picture: the five labels drawn by draw side by side, a
// held control's at full strength and the others faint, each always in its place.
NoteImage keyRowImage(const HeldKeys& keys, NoteDrawer draw);
