// notes.h -- short notes over the picture (the scaling mode, a saved screenshot, "PAUSED")
//
// A note never enters the page: the presenter draws it over the picture in the window. The
// backend draws no text itself; the program hands it a drawer that turns a note's text into a
// small RGBA image (the game's own font), drawn at the picture's pixel size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NoteImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width x height, row by row; alpha 0 is see-through
};
using NoteDrawer = NoteImage (*)(const std::string& text);

// Which note is up and how opaque it is, on the presenter's clock.
struct NoteBoard {
    static constexpr int64_t HOLD_NS = 1500000000; // fully there for 1.5 s
    static constexpr int64_t FADE_NS = 500000000;  // then fades out over 0.5 s
    static constexpr const char* PAUSED_TEXT = "PAUSED";

    // A new note replaces the one up.
    void post(const std::string& text, int64_t nowNs);
    // "PAUSED" stands, at full strength, for as long as the game is paused.
    void setPaused(bool on) { paused = on; }

    struct Visible {
        std::string text; // empty: no note
        uint8_t alpha = 0;
    };
    Visible at(int64_t nowNs) const;
    // A note is fading at nowNs, so the picture must be drawn again though the game is still.
    bool fading(int64_t nowNs) const;

  private:
    std::string text;
    int64_t postedNs = 0;
    bool paused = false;
};
