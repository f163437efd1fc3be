// input_events.h -- the keyboard's and the game controllers' events as the key bytes the game
// receives and the actions they start
//
// The bytes go into the queue the game's thread drains at its retrace wait; the actions go back
// to the presenter, after their bytes, for the window to carry out its own.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "host/key_queue.h"
#include "host/key_translator.h"
#include "host/pads.h"
#include "platform/sdl/gamepad.h"

struct InputEvents {
    InputEvents(const Bindings& bindings, KeyByteQueue& queue)
        : keys(bindings), pads(bindings), bytes(queue) {}

    // A keyboard or controller event (any other does nothing): the actions it started, a bit
    // per Action.
    uint16_t handle(const SDL_Event& e);
    // Focus lost: every key the keyboard holds and every pad's control lets go.
    void releaseAll();
    void closeDevices() { devices.closeAll(); }

  private:
    void queue(const KeyBytes& b);
    uint16_t queue(const KeyBytesList& list);

    KeyTranslator keys;
    PadTranslator pads;
    PadDevices devices;
    KeyByteQueue& bytes;
};
