// window_follower.cpp -- window events, the video mode's wish, fullscreen and the pointer
#include "platform/sdl/window_follower.h"

#include "platform/sdl/frame_mailbox.h"

// Turns window events into a FOLLOW_ result for the caller, and moves the window's visibility,
// fullscreen state and pointer towards what is wanted, calling SDL or the window only on a
// difference. Event handling and the follow methods share state: windowShown tells the desktop's
// hiding from the game's own, and a size change ends the wait between fullscreen requests.
WindowFollower::WindowFollower(GameWindow& w, const WindowSetup& options)
    : window(w), exclusiveFullscreen(options.settings.exclusiveFullscreen),
      choices(options.settings.window), wantFullscreen(options.settings.window.fullscreen),
      pointerMovedNs(steadyNowNs()) {}

uint8_t WindowFollower::onWindowEvent(const SDL_WindowEvent& w) {
    focus.onWindowEvent(w.event);
    switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return FOLLOW_RELEASE_KEYS;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        // When followVideoMode hid the window, windowShown is already false, so the later SHOWN
        // does not grab the keyboard.
        hiddenByDesktop = windowShown;
        return FOLLOW_NOTHING;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        // Mapped again from outside: without a window manager nobody hands the window the
        // keyboard back, and a game waiting for focus would wait for ever.
        if (hiddenByDesktop) SDL_SetWindowInputFocus(window.window);
        hiddenByDesktop = false;
        window.exposed();
        return FOLLOW_REDRAW;
    case SDL_WINDOWEVENT_CLOSE:
        return FOLLOW_CLOSE;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Fullscreen sizes are not recorded, so the choices keep the last windowed size.
        if (!window.fullscreen()) {
            choices.width = keptWindowSide(w.data1, MIN_WINDOW_WIDTH);
            choices.height = keptWindowSide(w.data2, MIN_WINDOW_HEIGHT);
        }
        fullscreenSettlesNs = 0;
        window.exposed();
        return FOLLOW_REDRAW;
    case SDL_WINDOWEVENT_EXPOSED:
        window.exposed();
        return FOLLOW_REDRAW;
    default:
        return FOLLOW_NOTHING;
    }
}

bool WindowFollower::followVideoMode(bool wanted) {
    if (wanted == windowShown) return false;
    windowShown = wanted;
    hiddenByDesktop = false;
    if (wanted)
        window.show();
    else
        window.hide();
    return true;
}

bool WindowFollower::followFullscreenWish(int64_t now) {
    // The window may report its old state for a while after a request; the deadline prevents
    // asking again on each call, and a refused request is repeated once it passes.
    if (!windowShown || wantFullscreen == window.fullscreen() || now < fullscreenSettlesNs)
        return false;
    window.setFullscreen(wantFullscreen, exclusiveFullscreen);
    fullscreenSettlesNs = now + FULLSCREEN_SETTLE_NS;
    return true;
}

void WindowFollower::followPointer(int64_t now) {
    bool hide = window.fullscreen() || now - pointerMovedNs > POINTER_IDLE_NS;
    if (hide == pointerHidden) return;
    pointerHidden = hide;
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
}

WindowChoices WindowFollower::chosen() const {
    WindowChoices c = choices;
    // The wish is reported, not the window's state, so a refused fullscreen still counts as
    // chosen.
    c.fullscreen = wantFullscreen;
    c.scaling = window.scaling;
    c.look = window.look;
    return c;
}
