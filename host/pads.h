// pads.h -- game controllers as the actions bound to their controls: by default the d-pad and
// the left stick are the cursor keys, the south and west buttons fire, Start quits, Back pauses
//
// Each pad is one holder of a key while any of its controls bound to that key's action is held,
// and it holds and lets go through the KeyTranslator, so the game receives exactly the bytes the
// keyboard would send and a pad never releases a key the keyboard (or another pad) still holds.
// Buttons are read by position (south is the bottom face button whatever its label says).
#pragma once

#include <array>
#include <cstdint>

#include "host/bindings.h"
#include "host/key_translator.h"

// A ninth pad goes unheard until one of the eight leaves.
constexpr int MAX_PADS = 8;

struct PadState {
    int32_t id = -1;       // the backend's id of the device; -1 for a free slot
    uint64_t controls = 0; // the controls held, one bit each (bindings.h numbers them)
    uint8_t keys = 0;      // the game actions this pad holds a key for, one bit each
};

// The translation from controller events to key bytes and actions; it never touches a device,
// so it runs in tests as it runs in the game.
struct PadTranslator {
    explicit PadTranslator(const Bindings& bindings = defaultBindings());

    // A pad arrived; false when the table is full (or it is already there).
    bool connect(int32_t id);
    // A pad left: it lets go of every key it held.
    KeyBytesList disconnect(KeyTranslator& keys, int32_t id);
    // A PadButton pressed or released.
    KeyBytesList button(KeyTranslator& keys, int32_t id, int button, bool pressed);
    // A PadAxis at its new position, -32768..32767 (y grows downward). A direction
    // engages past the dead zone and lets go only back inside five eighths of it, so a stick
    // resting near the edge does not chatter.
    KeyBytesList axis(KeyTranslator& keys, int32_t id, int axis, int value);
    // Focus lost: every pad lets go of everything; a control still held counts again only when
    // it is pressed again (a window without focus hears no controller events).
    KeyBytesList releaseAll(KeyTranslator& keys);

    std::array<PadState, MAX_PADS> pads{};

  private:
    PadState* find(int32_t id);
    KeyBytesList settle(KeyTranslator& keys, PadState& pad, uint64_t controls);

    std::array<uint64_t, ACTION_COUNT> actionControls{}; // the controls bound to each action
    StickThresholds stick;
};
