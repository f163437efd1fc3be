// notes.cpp -- the note that is up and its fade
#include "host/notes.h"

// Keeps one text and its posting time; unless paused, what shows follows from its age alone.
void NoteBoard::post(const std::string& t, int64_t nowNs) {
    text = t;
    postedNs = nowNs;
}

NoteBoard::Visible NoteBoard::at(int64_t nowNs) const {
    if (paused) return {PAUSED_TEXT, 255};
    int64_t age = nowNs - postedNs;
    if (text.empty() || age < 0 || age >= HOLD_NS + FADE_NS) return {};
    if (age < HOLD_NS) return {text, 255};
    return {text, uint8_t(255 - (age - HOLD_NS) * 255 / FADE_NS)};
}

bool NoteBoard::fading(int64_t nowNs) const {
    int64_t age = nowNs - postedNs;
    // Still true 62.5 ms after the fade, when at() gives no note, so a redraw can clear it.
    return !paused && !text.empty() && age >= 0 && age < HOLD_NS + FADE_NS + FADE_NS / 8;
}
