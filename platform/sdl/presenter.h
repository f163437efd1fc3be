// presenter.h -- the window's side of the windowed game: events to the keyboard queue and the
// window, frames from the mailbox to the screen, as the pacing mode says
//
// It runs on the thread that made the window: beside the game's thread, one pass at a time,
// when a renderer presents (its present may wait for the display); otherwise on the game's own
// thread, called at the game's ticks and copies (WindowService).
#pragma once

#include <SDL.h>
#include <cstdint>

#include "host/pacing.h"
#include "platform/sdl/game_side.h"
#include "platform/sdl/input_events.h"
#include "platform/sdl/screen_notes.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_follower.h"

struct Presenter : WindowService {
    Presenter(const char* prog, SdlPlatform& platform, GameWindow& window,
              const WindowSetup& options);

    // One pass of its own thread: every waiting event, the wanted video mode and fullscreen,
    // the newest frame.
    void step();
    // On the game's thread.
    void atTick() override;
    void show() override;
    void whileHeld() override;
    WindowChoices chosen() const { return follower.chosen(); }
    // The choices as the last events left them, kept where a handler that must end the game at
    // once can read them.
    const WindowChoices& lastChosen() const { return kept; }
    void closeDevices() { input.closeDevices(); }

    // The frames shown and the intervals between them, for --stats.
    FrameStats stats;

  private:
    // Events are read this long before each tick of the game's clock, so a key pressed in a
    // frame is queued before the game takes its bytes at the tick.
    static constexpr int64_t PUMP_LEAD_NS = 1500000;
    // And at least this often, whatever the game does: longer than a tick, so a running game's
    // ticks alone wake it.
    static constexpr int64_t PUMP_SLICE_NS = 20000000;

    // Every waiting event, read from the window system once.
    void pumpEvents();
    // The wanted video mode, fullscreen and pointer; the game held while away.
    void followWindow(int64_t nowNs);
    // The newest frame, or the last one again when the picture must be drawn again.
    void showNewest(int64_t nowNs);
    // An unpaced game serves the window once a tick at most: true when one is due.
    bool serviceDue(int64_t nowNs, int64_t& nextNs);
    void handle(const SDL_Event& e);
    void windowEvent(const SDL_WindowEvent& e);
    // An action's press, after its bytes (if any) went to the game.
    void act(int action);
    void actAll(uint16_t actions);
    void requestClose();
    // Shuts the game's gate while its shown window is hidden, minimised, unfocused or paused,
    // as soon as the event arrives, so the game stops at its next retrace wait. A closed window
    // is never held: the game must see its Escape. True while shut.
    bool holdWhileAway();
    void takeFrame();
    void sleepUntilDue();
    void fail();

    SdlPlatform& p;
    GameWindow& window;
    InputEvents input;
    WindowFollower follower;
    ScreenNotes notes;
    const PublishedFrame* shown = nullptr; // the frame last taken, until the next take
    bool fresh = false;                    // shown has not been presented yet
    bool dirty = false;                    // the picture must be drawn again though not fresh
    int64_t nextTickServiceNs = 0, nextShowNs = 0; // unpaced only
    WindowChoices kept;
};
