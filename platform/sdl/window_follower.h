// window_follower.h -- the window as the desktop and the player leave it: shown or hidden as the
// game's video mode asks, focus and minimising, fullscreen settling, the idle pointer
//
// Main thread only, like every SDL call.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "platform/sdl/focus.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window.h"

struct WindowFollower {
    WindowFollower(GameWindow& window, const WindowSetup& options);

    // What a window event asks of the presenter beside what it changed here.
    enum Follow : uint8_t {
        FOLLOW_NOTHING = 0,
        FOLLOW_REDRAW = 1,       // the picture must be drawn again
        FOLLOW_RELEASE_KEYS = 2, // focus went: every key and pad lets go
        FOLLOW_CLOSE = 4,        // the window was closed: the game ends as on Escape
    };
    uint8_t onWindowEvent(const SDL_WindowEvent& e);
    // A key typed into the window means it has the keyboard, whatever came before.
    void keyPressed() { focus.onKeyPress(); }
    void pointerMoved(int64_t nowNs) { pointerMovedNs = nowNs; }
    // The fullscreen action: presses in one pass only flip the wish; the window follows once.
    void flipFullscreenWish() { wantFullscreen = !wantFullscreen; }

    // The window is shown and hidden only as the game's video mode asks, never because the
    // desktop hid it. True when that changed the window.
    bool followVideoMode(bool wanted);
    // True when a fullscreen request went out.
    bool followFullscreenWish(int64_t nowNs);
    void followPointer(int64_t nowNs);

    // The game waits while its shown window is hidden, minimised, unfocused or paused.
    bool holdsGame() const { return windowShown && (focus.holdsGame() || hiddenByDesktop); }
    // Nobody sees the picture: no window shown, or away, or hidden from outside.
    bool unseen() const { return !windowShown || focus.away() || hiddenByDesktop; }
    // The choices as the player left them: fullscreen as last asked for, which a window that
    // never showed (or a refused request) leaves as it was.
    WindowChoices chosen() const;

    AwayState focus;

  private:
    // A fullscreen request is in flight until the window's size changes, or this long.
    static constexpr int64_t FULLSCREEN_SETTLE_NS = 300000000;
    static constexpr int64_t POINTER_IDLE_NS = 2000000000;

    GameWindow& window;
    bool exclusiveFullscreen;
    WindowChoices choices;        // the windowed size as the player left it
    bool windowShown = false;     // what the game's video mode asked of the window
    bool hiddenByDesktop = false; // unmapped or minimised from outside since the game showed it
    bool wantFullscreen = false;
    int64_t fullscreenSettlesNs = 0;
    int64_t pointerMovedNs = 0;
    bool pointerHidden = false;
};
