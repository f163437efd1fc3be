// sdl_keys.cpp -- SDL's modifier state as chord modifiers
#include "platform/sdl/sdl_keys.h"

#include "host/bindings.h"

uint8_t chordModifiersOf(uint16_t sdlModifiers) {
    // Lock states are dropped, so right Ctrl with Num Lock on gives CHORD_CTRL alone, and Caps
    // Lock alone gives 0.
    return uint8_t(((sdlModifiers & KMOD_CTRL) ? CHORD_CTRL : 0) |
                   ((sdlModifiers & KMOD_SHIFT) ? CHORD_SHIFT : 0) |
                   ((sdlModifiers & KMOD_ALT) ? CHORD_ALT : 0) |
                   ((sdlModifiers & KMOD_GUI) ? CHORD_GUI : 0));
}
