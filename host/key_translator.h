// key_translator.h -- the keys a backend hears as the bytes the keyboard handler receives
//
// Each key sends its own make code (keys.h), its break is make + 80h, and an auto-repeat is one
// more make. The translator remembers what each press did, so a release it never saw pressed (a
// key held before the window had focus) sends nothing. The bindings are applied here, where a
// backend's keys become the handler's bytes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/bindings.h"
#include "host/keys.h"
#include "platform/scan_codes.h"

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
KeyId gameKeyOf(int action);

// Holds keys for the keyboard and the pads. Each held key counts its holders (keys of the
// keyboard and pads), and its break goes out only when the last of them lets go, so a remapped
// key and the game's own never release each other. In toggle mode fire is held by a latch of
// its own, which each press of a fire control flips. A game action bound to keys of the
// player's own silences its default keys that no action names.
struct KeyTranslator {
    explicit KeyTranslator(const Bindings& bindings = defaultBindings());

    // A keyboard press (repeat: an auto-repeat) with the ChordModifier bits held. A key bound
    // to an action does it (the chord with the most modifiers held wins); a silenced key does
    // nothing; any other key sends its own make bytes, a repeat again.
    KeyBytesList press(KeyId key, uint8_t modifiers = 0, bool repeat = false);
    // A keyboard release: whatever its press held is let go.
    KeyBytesList release(KeyId key);
    // A pad takes hold of a key: the make bytes, every time, as a repeat would send them.
    KeyBytes padHold(KeyId key);
    // A pad lets go of a key it held: the break bytes once no one holds the key any more.
    KeyBytes padLetGo(KeyId key);
    // The action the key's press did while it is held; -1 for none, or for a key not held.
    int heldAs(KeyId key) const {
        return key < KEY_ID_LIMIT && pressedAs[key] < ACTION_COUNT ? pressedAs[key] : -1;
    }
    // A press of a fire control in toggle mode: the latch flips and holds or lets go of Space.
    KeyBytes toggleFire();
    // Focus lost: each key the keyboard holds is released, in the keys' order, and the fire
    // latch lets go; their bytes to emit.
    template <class Emit> void releaseAll(Emit&& emit) {
        for (int k = 0; k < KEY_ID_LIMIT; ++k)
            if (pressedAs[size_t(k)] != NOT_PRESSED) {
                KeyBytesList l = release(KeyId(k));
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
    int actionOf(KeyId key, uint8_t modifiers) const;
    KeyBytes hold(KeyId key);
    KeyBytes letGo(KeyId key);

    std::vector<BoundChord> chords;
    std::array<uint8_t, KEY_ID_LIMIT> pressedAs; // per keyboard key: its action, OWN_KEY
    std::array<uint8_t, KEY_ID_LIMIT> holders{}; // per key the game hears
    std::array<bool, KEY_ID_LIMIT> silenced{};   // default keys of a rebound game action
    bool fireLatched = false;
};
