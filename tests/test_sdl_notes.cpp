// test_sdl_notes.cpp -- which note is over the picture, and how strongly, over time
#include <gtest/gtest.h>

#include "host/notes.h"

// Hands a note board explicit times in nanoseconds, so holding, fading, replacing and pausing are
// checked without waiting, and pausing outlasts any posted note.
TEST(SdlNotes, ANoteHoldsThenFadesAndPausedStandsWhileSet) {
    constexpr int64_t MS = 1000000;
    NoteBoard b;
    EXPECT_EQ(b.at(0).text, "");
    b.post("4:3", 1000 * MS);
    // Full strength lasts 1500 ms, then 500 ms of linear fade: at 2750 half of 255 is 127.5, shown
    // as 128, and at 2999 the remaining 0.51 shows as 1.
    struct Case {
        int64_t ms;
        const char* text;
        int alpha;
    } cases[] = {
        {999, "", 0},       {1000, "4:3", 255}, {2499, "4:3", 255},
        {2750, "4:3", 128}, {2999, "4:3", 1},   {3000, "", 0},
    };
    for (const Case& c : cases) {
        NoteBoard::Visible v = b.at(c.ms * MS);
        EXPECT_EQ(v.text, c.text) << c.ms;
        EXPECT_EQ(v.alpha, c.alpha) << c.ms;
    }
    b.post("square pixels", 2000 * MS); // replaces the one up
    EXPECT_EQ(b.at(2100 * MS).text, "square pixels");
    b.setPaused(true);
    EXPECT_EQ(b.at(9000 * MS).text, "PAUSED");
    EXPECT_EQ(b.at(9000 * MS).alpha, 255);
    b.setPaused(false);
    EXPECT_EQ(b.at(9000 * MS).text, "");
}
