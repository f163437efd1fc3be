// gamepads.h -- gamepads as the keys they stand for: the d-pad and the left stick are the cursor
// keys, the bottom and left face buttons Space, Start is Escape; Back pauses the page
//
// The Gamepad API is polled, not evented: each retrace wait reads every pad once, and a pad holds
// a key (through KeyHolders, beside the keyboard) while any of its controls for that key is held.
// Buttons are read in the standard layout, by position.
#pragma once

#include <array>
#include <cstdint>

#include "platform/web/key_holders.h"

constexpr int MAX_PADS = 8;
// The stick pushes a direction past STICK_ENGAGE and lets go of it only back inside
// STICK_RELEASE (SDL's 16000 and 10000 of 32767), so a stick resting near the edge of the dead
// zone does not chatter.
constexpr double STICK_ENGAGE = 16000.0 / 32767.0;
constexpr double STICK_RELEASE = 10000.0 / 32767.0;

// Standard-layout buttons the game hears.
enum PadButton : int {
    PAD_SOUTH = 0,
    PAD_WEST = 2,
    PAD_BACK = 8,
    PAD_START = 9,
    PAD_DPAD_UP = 12,
    PAD_DPAD_DOWN = 13,
    PAD_DPAD_LEFT = 14,
    PAD_DPAD_RIGHT = 15,
    PAD_BUTTON_COUNT = 16,
};

// One reading of one pad, as the API gave it; y grows downward.
struct PadReading {
    bool connected = false;
    std::array<bool, PAD_BUTTON_COUNT> buttons{};
    double stickX = 0, stickY = 0;
};

struct GamepadKeys {
    // Follows pad `index` to its new reading: emits the bytes of each key it takes or lets go
    // (Up, Down, Left, Right, Space, Escape order). Returns true when Back went down.
    template <class Emit>
    bool update(KeyHolders& holders, int index, const PadReading& reading, Emit&& emit) {
        if (index < 0 || index >= MAX_PADS) return false;
        Pad& pad = pads[std::size_t(index)];
        if (!reading.connected) pad.stick = 0;
        uint8_t wanted = reading.connected ? keysOf(pad, reading) : 0;
        for (int k = 0; k < PAD_KEY_COUNT; ++k) {
            uint8_t bit = uint8_t(1u << k);
            if ((wanted & bit) && !(pad.keys & bit)) emit(holders.padHold(keyOf(k)));
            if (!(wanted & bit) && (pad.keys & bit)) emit(holders.padLetGo(keyOf(k)));
        }
        pad.keys = wanted;
        bool back = reading.connected && reading.buttons[PAD_BACK];
        bool pressed = back && !pad.back;
        pad.back = back;
        return pressed;
    }

  private:
    // Up, Down, Left, Right, Space, Escape.
    static constexpr int PAD_KEY_COUNT = 6;
    struct Pad {
        uint8_t stick = 0; // the stick's engaged directions, one bit each
        uint8_t keys = 0;  // the keys this pad holds, one bit each
        bool back = false;
    };
    uint8_t keysOf(Pad& pad, const PadReading& reading);
    int keyOf(int padKey);
    std::array<Pad, MAX_PADS> pads{};
};
