// focus.cpp -- following focus and minimising
#include "platform/sdl/focus.h"

#include <SDL.h>

// Folds window events into the two flags away() reads. They are kept apart, so regained focus
// alone does not end a minimised state; being maximised does, as restoring does.
void AwayState::onWindowEvent(uint8_t event) {
    switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        minimised = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        minimised = false;
        break;
    default:
        break;
    }
}
