// key_codes.h -- KeyboardEvent.code names to the bytes a PC keyboard sends (scan code set 1)
//
// The browser's code names a key by its position, like the PC's scan codes, so each key maps to
// one make code; its break is make + 80h, the extended keys (the separate cursor block among
// them) send E0h first. Keys are numbered by their place in the table, so a holder can keep one
// flag per key.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/scan_codes.h"

// How many keys the table knows; a key is 0..WEB_KEY_COUNT-1.
extern const int WEB_KEY_COUNT;
// The key for a KeyboardEvent.code, or -1 for one the PC keyboard does not have.
int webKeyOf(std::string_view code);
// The bytes for one press or release of a key; none for -1.
KeyBytes webKeyBytes(int key, bool pressed);

// Keys that belong to the page, never to the game: F11 and Alt+Enter toggle fullscreen, F10
// cycles the scaling, F12 saves a screenshot, Pause and P pause.
enum PageKey : uint8_t {
    PAGE_KEY_NONE,
    PAGE_FULLSCREEN,
    PAGE_SCALING,
    PAGE_SCREENSHOT,
    PAGE_PAUSE
};
PageKey pageKeyOf(std::string_view code, bool alt);
