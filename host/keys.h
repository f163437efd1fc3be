// keys.h -- the keys a player may press, by the project's own names, each with the bytes a PC
// keyboard sends for it (scan code set 1)
//
// A key is numbered by its USB HID usage, the numbering both SDL's scancodes and the browser's
// KeyboardEvent.code follow by position; the media keys, which HID numbers on a page of their
// own, follow from 257. The names are those of a US keyboard ("Left Ctrl", "Keypad +"). A key
// the PC keyboard lacks still has a name, so an action can be bound to it, and sends nothing
// of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scan_codes.h"

using KeyId = uint16_t;
// Every key is below this; tables of per-key state have this many entries.
constexpr int KEY_ID_LIMIT = 512;

// The keys the project's own defaults name.
enum NamedKey : KeyId {
    KEY_P = 19,
    KEY_RETURN = 40,
    KEY_ESCAPE = 41,
    KEY_SPACE = 44,
    KEY_F9 = 66,
    KEY_F10 = 67,
    KEY_F11 = 68,
    KEY_F12 = 69,
    KEY_PAUSE = 72,
    KEY_RIGHT = 79,
    KEY_LEFT = 80,
    KEY_DOWN = 81,
    KEY_UP = 82,
    KEY_KEYPAD_ENTER = 88,
};

// The bytes for one press or release of a key; none for a key the PC keyboard does not have.
KeyBytes keyEventBytes(KeyId key, bool pressed);
// The key of a name, case ignored.
std::optional<KeyId> keyOfName(std::string_view name);
// "" for a number that is no key.
const char* keyName(KeyId key);
// Every key's name, in the order of their numbers.
std::vector<std::string> keyNames();
