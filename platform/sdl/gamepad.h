// gamepad.h -- the open game controllers behind the host's PadTranslator (host/pads.h)
#pragma once

#include <SDL.h>
#include <array>
#include <cstdint>

#include "host/pads.h"

// The open devices; main thread only, like every SDL call here.
struct PadDevices {
    // SDL_CONTROLLERDEVICEADDED carries a device index: the pad is opened and counted.
    void added(PadTranslator& pads, int deviceIndex);
    // SDL_CONTROLLERDEVICEREMOVED carries the instance id.
    KeyBytesList removed(PadTranslator& pads, KeyTranslator& keys, int32_t id);
    void closeAll();

    std::array<SDL_GameController*, MAX_PADS> open{};
    std::array<int32_t, MAX_PADS> ids{};
};
