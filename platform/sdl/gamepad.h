// gamepad.h -- game controllers as the keys they stand for: the d-pad and the left stick are the
// cursor keys, the south and west buttons Space, Start is Escape
//
// Each pad is one holder of a key while any of its controls for that key is held, and it holds
// and lets go through the KeyTranslator, so the game receives exactly the bytes the keyboard
// would send and a pad never releases a key the keyboard (or another pad) still holds. Buttons
// are read by position (south is the bottom face button whatever its label says).
#pragma once

#include <SDL.h>
#include <array>
#include <cstdint>

#include "platform/sdl/key_table.h"

// A ninth pad goes unheard until one of the eight leaves.
constexpr int MAX_PADS = 8;
// The stick pushes a direction past STICK_ENGAGE and lets go of it only back inside
// STICK_RELEASE, so a stick resting near the edge of the dead zone does not chatter.
constexpr int STICK_ENGAGE = 16000;
constexpr int STICK_RELEASE = 10000;
// Up, Down, Left, Right, Space, Escape.
constexpr int PAD_KEY_COUNT = 6;

// The key changes one controller event causes, in the order above.
struct KeyBytesList {
    int count = 0;
    std::array<KeyBytes, PAD_KEY_COUNT> items{};
};

struct PadState {
    int32_t id = -1;       // SDL's joystick instance id; -1 for a free slot
    uint16_t controls = 0; // the controls held, one bit each
    uint8_t keys = 0;      // the keys this pad holds, one bit each
};

// The translation from controller events to key bytes; it never touches a device, so it runs
// in tests as it runs in the game.
struct PadTranslator {
    // A pad arrived; false when the table is full (or it is already there).
    bool connect(int32_t id);
    // A pad left: it lets go of every key it held.
    KeyBytesList disconnect(KeyTranslator& keys, int32_t id);
    // SDL_CONTROLLER_BUTTON_*: pressed or released. Buttons without a key change nothing.
    KeyBytesList button(KeyTranslator& keys, int32_t id, int button, bool pressed);
    // SDL_CONTROLLER_AXIS_*: the left stick's new position on one axis (y grows downward).
    KeyBytesList axis(KeyTranslator& keys, int32_t id, int axis, int value);
    // Focus lost: every pad lets go of everything; a control still held counts again only when
    // it is pressed again (SDL sends no controller events to a window without focus).
    KeyBytesList releaseAll(KeyTranslator& keys);

    std::array<PadState, MAX_PADS> pads{};

  private:
    PadState* find(int32_t id);
    KeyBytesList settle(KeyTranslator& keys, PadState& pad, uint16_t controls);
};

// The open devices behind the translator; main thread only, like every SDL call here.
struct PadDevices {
    // SDL_CONTROLLERDEVICEADDED carries a device index: the pad is opened and counted.
    void added(PadTranslator& pads, int deviceIndex);
    // SDL_CONTROLLERDEVICEREMOVED carries the instance id.
    KeyBytesList removed(PadTranslator& pads, KeyTranslator& keys, int32_t id);
    void closeAll();

    std::array<SDL_GameController*, MAX_PADS> open{};
    std::array<int32_t, MAX_PADS> ids{};
};
