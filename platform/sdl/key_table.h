// key_table.h -- SDL scancodes to the bytes a PC keyboard sends (scan code set 1)
//
// SDL scancodes are positional, like the PC's, so each key maps to one make code; its break is
// make + 80h, the extended keys (the separate cursor block among them) send E0h first, and an
// auto-repeat is one more make. The translator remembers which keys it delivered, so a release
// it never saw pressed (a host key, a key held before the window had focus) sends nothing.
#pragma once

#include <SDL.h>
#include <array>
#include <cstdint>

// Up to six bytes: Pause sends E1 1D 45 E1 9D C5.
struct KeyBytes {
    uint8_t count = 0;
    std::array<uint8_t, 6> bytes{};
};

// The bytes for one press or release of a key; none for keys the PC keyboard does not have.
KeyBytes keyEventBytes(SDL_Scancode scancode, bool pressed);

// Alt+Enter and F11 belong to the window (fullscreen), never to the game.
bool isHostKey(SDL_Scancode scancode, uint16_t modifiers);

struct KeyTranslator {
    // A press or an auto-repeat: the make bytes, and the key counts as held.
    KeyBytes press(SDL_Scancode scancode);
    // A release: the break bytes, only for a key this translator delivered as held.
    KeyBytes release(SDL_Scancode scancode);
    // Focus lost: each held key's break bytes go to emit, in scancode order; none stays held.
    template <class Emit> void releaseAll(Emit&& emit) {
        for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
            if (held[sc]) emit(release(SDL_Scancode(sc)));
    }

    std::array<bool, SDL_NUM_SCANCODES> held{};
};
