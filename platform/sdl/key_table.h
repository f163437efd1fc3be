// key_table.h -- SDL scancodes to the bytes a PC keyboard sends (scan code set 1)
//
// SDL scancodes are positional, like the PC's, so each key maps to one make code; its break is
// make + 80h, the extended keys (the separate cursor block among them) send E0h first, and an
// auto-repeat is one more make. The translator remembers which keys it delivered, so a release
// it never saw pressed (a host key, a key held before the window had focus) sends nothing.
// Gamepads hold keys through the same translator: a key's break goes out only when the last of
// its holders (the keyboard and each pad) lets go, so no device releases another's key.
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

// Keys that belong to the window, never to the game: Alt+Enter and F11 toggle fullscreen, F10
// cycles the scaling, F12 saves a screenshot.
enum HostKey : uint8_t { HOST_NONE, HOST_FULLSCREEN, HOST_SCALING, HOST_SCREENSHOT };
HostKey hostKeyOf(SDL_Scancode scancode, uint16_t modifiers);

struct KeyTranslator {
    // A keyboard press or an auto-repeat: the make bytes, and the keyboard holds the key.
    KeyBytes press(SDL_Scancode scancode);
    // A keyboard release: the break bytes, only for a key the keyboard held and no pad holds.
    KeyBytes release(SDL_Scancode scancode);
    // A pad takes hold of a key: the make bytes, every time, as a repeat would send them.
    KeyBytes padHold(SDL_Scancode scancode);
    // A pad lets go of a key it held: the break bytes once no one holds the key any more.
    KeyBytes padLetGo(SDL_Scancode scancode);
    // Focus lost: each key the keyboard holds is released, in scancode order, its bytes to emit.
    template <class Emit> void releaseAll(Emit&& emit) {
        for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
            if (held[sc]) emit(release(SDL_Scancode(sc)));
    }

    std::array<bool, SDL_NUM_SCANCODES> held{};    // by the keyboard
    std::array<uint8_t, SDL_NUM_SCANCODES> pads{}; // how many pads hold each key
};
