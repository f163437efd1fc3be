// input_events.cpp -- SDL's key and controller events through the host's translators
#include "platform/sdl/input_events.h"

#include "platform/sdl/sdl_keys.h"

// Routes SDL's keyboard and controller events to the translators and pushes the bytes they return
// into the game's queue, in the order given. The pads work through the same KeyTranslator as the
// keyboard, so it is passed to their calls. Action bits take the other way, back to the caller as
// the return value.
void InputEvents::queue(const KeyBytes& b) {
    for (int i = 0; i < b.count; ++i) bytes.push(b.bytes[size_t(i)]);
}

uint16_t InputEvents::queue(const KeyBytesList& list) {
    for (int i = 0; i < list.count; ++i) queue(list.items[size_t(i)]);
    return list.actions;
}

uint16_t InputEvents::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        return queue(keys.press(keyOfScancode(e.key.keysym.scancode),
                                chordModifiersOf(e.key.keysym.mod), e.key.repeat != 0));
    case SDL_KEYUP:
        return queue(keys.release(keyOfScancode(e.key.keysym.scancode)));
    case SDL_CONTROLLERDEVICEADDED:
        devices.added(pads, e.cdevice.which);
        return 0;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Losing a pad can produce key bytes too, so they are queued like those of any other
        // event.
        return queue(devices.removed(pads, keys, e.cdevice.which));
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return queue(pads.button(keys, e.cbutton.which, e.cbutton.button,
                                 e.type == SDL_CONTROLLERBUTTONDOWN));
    case SDL_CONTROLLERAXISMOTION:
        return queue(pads.axis(keys, e.caxis.which, e.caxis.axis, e.caxis.value));
    default:
        return 0;
    }
}

// The keyboard lets go first, then the pads. The pads' action bits are dropped, as nothing is
// returned here.
void InputEvents::releaseAll() {
    keys.releaseAll([&](const KeyBytes& b) { queue(b); });
    queue(pads.releaseAll(keys));
}
