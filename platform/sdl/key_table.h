// key_table.h -- SDL scancodes to the bytes a PC keyboard sends (scan code set 1)
//
// SDL scancodes are positional, like the PC's, so each key maps to one make code; its break is
// make + 80h, the extended keys (the separate cursor block among them) send E0h first, and an
// auto-repeat is one more make. The translator remembers what each press did, so a release it
// never saw pressed (a key held before the window had focus) sends nothing. The bindings are
// applied here, where SDL keys become the handler's bytes.
#pragma once

#include <SDL.h>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/scan_codes.h"
#include "platform/sdl/bindings.h"

// The bytes for one press or release of a key; none for keys the PC keyboard does not have.
KeyBytes keyEventBytes(SDL_Scancode scancode, bool pressed);

// What one input event does: the bytes for the keyboard handler, in order, and the actions it
// started (a bit per Action), for the window to carry out its own.
constexpr int MAX_KEY_CHANGES = GAME_ACTION_COUNT;
struct KeyBytesList {
    int count = 0;
    std::array<KeyBytes, MAX_KEY_CHANGES> items{};
    uint16_t actions = 0;
};
void addBytes(KeyBytesList& list, const KeyBytes& b);

// The game's key for each of the game actions (Up, Down, Left, Right, Space, Escape).
SDL_Scancode gameKeyOf(int action);

// Holds keys for the keyboard and the pads. Each held key counts its holders (keys of the
// keyboard and pads), and its break goes out only when the last of them lets go, so a remapped
// key and the game's own never release each other. In toggle mode fire is held by a latch of
// its own, which each press of a fire control flips.
struct KeyTranslator {
    explicit KeyTranslator(const Bindings& bindings = defaultBindings());

    // A keyboard press (repeat: SDL's auto-repeat) with SDL's modifier state. A key bound to
    // an action does it (the chord with the most modifiers held wins); any other key sends its
    // own make bytes, a repeat again.
    KeyBytesList press(SDL_Scancode scancode, uint16_t modifiers = 0, bool repeat = false);
    // A keyboard release: whatever its press held is let go.
    KeyBytesList release(SDL_Scancode scancode);
    // A pad takes hold of a key: the make bytes, every time, as a repeat would send them.
    KeyBytes padHold(SDL_Scancode scancode);
    // A pad lets go of a key it held: the break bytes once no one holds the key any more.
    KeyBytes padLetGo(SDL_Scancode scancode);
    // A press of a fire control in toggle mode: the latch flips and holds or lets go of Space.
    KeyBytes toggleFire();
    // Focus lost: each key the keyboard holds is released, in scancode order, and the fire
    // latch lets go; their bytes to emit.
    template <class Emit> void releaseAll(Emit&& emit) {
        for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
            if (pressedAs[sc] != NOT_PRESSED) {
                KeyBytesList l = release(SDL_Scancode(sc));
                for (int i = 0; i < l.count; ++i) emit(l.items[size_t(i)]);
            }
        if (fireLatched) emit(toggleFire());
    }

    FireMode fire = FIRE_HOLD;

  private:
    static constexpr uint8_t NOT_PRESSED = 0xFF;
    static constexpr uint8_t OWN_KEY = 0xFE;
    struct BoundChord {
        KeyChord chord;
        uint8_t action;
    };
    int actionOf(SDL_Scancode scancode, uint16_t modifiers) const;
    KeyBytes hold(SDL_Scancode key);
    KeyBytes letGo(SDL_Scancode key);

    std::vector<BoundChord> chords;
    std::array<uint8_t, SDL_NUM_SCANCODES> pressedAs; // per keyboard key: its action, OWN_KEY
    std::array<uint8_t, SDL_NUM_SCANCODES> holders{}; // per key the game hears
    bool fireLatched = false;
};
