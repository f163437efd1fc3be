// screen_notes.h -- the notes over the picture and the screenshots of the frame on screen
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "host/notes.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window.h"

struct ScreenNotes {
    ScreenNotes(const char* name, const WindowSetup& setup) : prog(name), options(setup) {}

    // A new note over the picture, from now.
    void post(const std::string& text, int64_t nowNs) { board.post(text, nowNs); }
    // The note up at nowNs as the window draws it; none without a drawer.
    NoteLayer layer(int64_t nowNs);
    // The key row of a replayed demo for frame; none unless the setup shows it.
    NoteLayer keyRow(const PublishedFrame& frame);
    // The game's window came up: a slowed game says its speed.
    void windowShown(int64_t nowNs);
    // Saves frame as the next screenshot pair, says so on stdout (or why not on stderr) and
    // posts "saved zarko-NNNN.png" (or "no screenshot").
    void screenshot(const PublishedFrame& frame, int64_t nowNs);

    NoteBoard board;

  private:
    const char* prog;
    const WindowSetup& options;
    int nextShot = 1;
    // Each text's image, drawn once, with the id the window knows it by.
    std::map<std::string, std::pair<int, NoteImage>> images;
    std::map<uint8_t, NoteImage> keyRows; // by HeldKeys::bits
};
