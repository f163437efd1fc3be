// sdl_platform.h -- the windowed backend (SDL2); no SDL type leaves this folder
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/bindings.h"
#include "host/keepers.h"
#include "host/notes.h"
#include "host/pacing.h"
#include "host/player_settings.h"
#include "host/scaling.h"
#include "host/screenshot.h"
#include "host/window_choices.h"
#include "platform/platform.h"

// What main hands the backend beside the game: the backend writes no file format and reads no
// picture of its own.
struct WindowSetup {
    // Writes the screenshots; without it F12 saves nothing.
    IndexedPngWriter writePng = nullptr;
    // Where screenshots go; empty: the current folder.
    std::string screenshotFolder;
    // The window's icon, iconWidth x iconHeight RGBA bytes; empty: the window system's own.
    std::vector<uint8_t> iconRgba;
    int iconWidth = 0, iconHeight = 0;
    // The player's: the window, which keys and pad controls do what and the fire mode, the
    // pacing, the fullscreen mode, the game's speed (the retrace's period stretched, as
    // game_speed.h says).
    Settings settings;
    // Set while a demo is replayed with its key row shown: the controls its key bytes hold
    // (HeldKeys::bits), read as each frame is made.
    const std::atomic<uint8_t>* heldKeys = nullptr;
    // Draws the notes shown over the picture (scaling mode, screenshot, "PAUSED"); without it
    // no note is shown.
    NoteDrawer drawNote = nullptr;
    // One line of frame figures on stderr at the end (statsLine in pacing.h).
    bool stats = false;
    // The retrace wait returns at once: the game runs as fast as game and presenter can (a
    // timed demo).
    bool unpaced = false;
    // What to keep when the display is lost (display_loss.h), with the window's choices as they
    // last stood, before the program ends; nullptr: nothing to keep.
    Keepers* keepers = nullptr;
};

// Runs body (the game) on its own thread with the sdl backend installed, while this thread
// pumps events (keyboard and gamepads) and presents the newest complete frame as the pacing
// mode says, so a 70 Hz game is never held to a 60 Hz display. Keyboard bytes reach the game's
// keyboard vector on the game's thread, at the end of its retrace wait, in the order the keys
// arrived (see key_queue.h). Closing the window counts as Escape; while the window is hidden,
// minimised, without focus or paused the game waits in its retrace wait. Returns body's exit
// code; without a display, or when SDL refuses the window or fails later, it prints one line
// "prog: ..." on stderr and returns 1. When the window opened, chosen (if given) receives the
// window's choices as the game ended.
int runWithSdl(const char* prog, const std::function<int()>& body, const WindowSetup& options = {},
               WindowChoices* chosen = nullptr);
