// gamepads.h -- gamepads as the keys they stand for: the d-pad and the left stick are the cursor
// keys, the bottom and left face buttons Space, Start is Escape; Back pauses the page
//
// The Gamepad API is polled, not evented: each retrace wait reads every pad once, and a pad holds
// a key (through the host's KeyTranslator, beside the keyboard) while any of its controls for
// that key is held. Buttons are read in the standard layout, by position.
#pragma once

#include <array>
#include <cstdint>

#include "host/key_translator.h"
#include "host/pads.h"

// Standard-layout buttons the game hears.
enum StandardButton : int {
    STANDARD_SOUTH = 0,
    STANDARD_WEST = 2,
    STANDARD_BACK = 8,
    STANDARD_START = 9,
    STANDARD_DPAD_UP = 12,
    STANDARD_DPAD_DOWN = 13,
    STANDARD_DPAD_LEFT = 14,
    STANDARD_DPAD_RIGHT = 15,
    STANDARD_BUTTON_COUNT = 16,
};

// One reading of one pad, as the API gave it: the stick from -1 to 1, y growing downward.
struct PadReading {
    bool connected = false;
    std::array<bool, STANDARD_BUTTON_COUNT> buttons{};
    double stickX = 0, stickY = 0;
};

struct GamepadKeys {
    // Follows pad `index` to its new reading: emits the bytes of each key it takes or lets go
    // (Up, Down, Left, Right, Space, Escape order). Returns true when Back went down.
    template <class Emit>
    bool update(KeyTranslator& keys, int index, const PadReading& reading, Emit&& emit) {
        if (index < 0 || index >= MAX_PADS) return false;
        Pad& pad = pads[std::size_t(index)];
        if (!reading.connected) pad.stick = 0;
        uint8_t wanted = reading.connected ? keysOf(pad, reading) : 0;
        for (int k = 0; k < PAD_KEY_COUNT; ++k) {
            uint8_t bit = uint8_t(1u << k);
            if ((wanted & bit) && !(pad.keys & bit)) emit(keys.padHold(gameKeyOf(k)));
            if (!(wanted & bit) && (pad.keys & bit)) emit(keys.padLetGo(gameKeyOf(k)));
        }
        pad.keys = wanted;
        bool back = reading.connected && reading.buttons[STANDARD_BACK];
        bool pressed = back && !pad.back;
        pad.back = back;
        return pressed;
    }

  private:
    // The game actions' keys: Up, Down, Left, Right, Space, Escape.
    static constexpr int PAD_KEY_COUNT = GAME_ACTION_COUNT;
    struct Pad {
        uint8_t stick = 0; // the stick's engaged directions, one bit each
        uint8_t keys = 0;  // the keys this pad holds, one bit each
        bool back = false;
    };
    uint8_t keysOf(Pad& pad, const PadReading& reading);
    std::array<Pad, MAX_PADS> pads{};
    StickThresholds stick = stickThresholds(DEFAULT_DEADZONE);
};
