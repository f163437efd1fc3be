// sdl_keys.h -- SDL's keyboard events as the host's keys (host/keys.h) and chord modifiers
#pragma once

#include <SDL.h>
#include <cstdint>

#include "host/keys.h"

// SDL numbers its scancodes by USB HID usage, as the host numbers its keys, and its media keys
// from 257 in the host's order; a scancode the host has no key for maps to one with no name
// and no bytes.
constexpr KeyId keyOfScancode(SDL_Scancode scancode) {
    return scancode >= 0 && scancode < KEY_ID_LIMIT ? KeyId(scancode) : KeyId(0);
}
static_assert(SDL_NUM_SCANCODES <= KEY_ID_LIMIT);
static_assert(SDL_SCANCODE_P == int(KEY_P) && SDL_SCANCODE_RETURN == int(KEY_RETURN) &&
              SDL_SCANCODE_ESCAPE == int(KEY_ESCAPE) && SDL_SCANCODE_SPACE == int(KEY_SPACE) &&
              SDL_SCANCODE_F10 == int(KEY_F10) && SDL_SCANCODE_F12 == int(KEY_F12) &&
              SDL_SCANCODE_PAUSE == int(KEY_PAUSE) && SDL_SCANCODE_UP == int(KEY_UP) &&
              SDL_SCANCODE_KP_ENTER == int(KEY_KEYPAD_ENTER) && SDL_SCANCODE_AUDIONEXT == 258 &&
              SDL_SCANCODE_ENDCALL == 290);

// SDL's modifier state as the ChordModifier bits (host/bindings.h); either side's key counts.
uint8_t chordModifiersOf(uint16_t sdlModifiers);
