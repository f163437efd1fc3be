// window_setup.h -- what main hands a windowed backend beside the game
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "host/bindings.h"
#include "host/keepers.h"
#include "host/notes.h"
#include "host/pacing.h"
#include "host/player_settings.h"
#include "host/scaling.h"
#include "host/screenshot.h"

// The backend writes no file format and reads no picture of its own.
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
