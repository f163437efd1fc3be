// win32_pads.h -- up to four XInput pads, polled at each retrace and plugged in or out at any
// time, heard through the host's pad model
#pragma once

#include <array>
#include <cstdint>

#include "host/key_translator.h"
#include "host/pads.h"

struct XInputPads {
    // Reads every pad slot: a pad that came joins the model, one that went lets go of its keys,
    // and each change of a button or an axis becomes the bytes for the keyboard handler (emit)
    // and the actions it started (returned).
    template <class Emit> uint16_t poll(PadTranslator& pads, KeyTranslator& keys, Emit&& emit) {
        uint16_t actions = 0;
        for (int slot = 0; slot < SLOTS; ++slot) {
            KeyBytesList l = pollSlot(pads, keys, slot);
            for (int i = 0; i < l.count; ++i) emit(l.items[size_t(i)]);
            actions |= l.actions;
        }
        return actions;
    }

  private:
    static constexpr int SLOTS = 4;
    KeyBytesList pollSlot(PadTranslator& pads, KeyTranslator& keys, int slot);
    struct Seen {
        bool connected = false;
        uint16_t buttons = 0;
        std::array<int, 6> axes{};
    };
    std::array<Seen, SLOTS> seen{};
};
