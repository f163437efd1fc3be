// screenshot.h -- F12: the frame on screen as zarko-NNNN.png and its 4:3 copy zarko-NNNN-4x3.png
//
// Both are indexed PNGs with the colour registers of that frame as their palette: the page
// itself at 320 x 200, and every pixel repeated 5 across and 6 down at 1600 x 1200, which looks
// as the picture did on the monitor. The backend writes no PNG itself; main hands it a writer.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes width x height palette indices as an indexed PNG into f, the 6-bit registers widened
// to 8 bits; "" when written, else why not.
using IndexedPngWriter = std::string (*)(std::FILE* f, const uint8_t* pixels, int width, int height,
                                         const std::array<uint8_t, 768>& palette6);

constexpr int SHOT_SCALE_X = 5;
constexpr int SHOT_SCALE_Y = 6;
constexpr int SHOT_BIG_WIDTH = 320 * SHOT_SCALE_X;  // 1600
constexpr int SHOT_BIG_HEIGHT = 200 * SHOT_SCALE_Y; // 1200

// "zarko-0001.png", or "zarko-0001-4x3.png" for the enlarged copy.
std::string screenshotName(int number, bool fourByThree);

// The 320 x 200 page with each pixel repeated SHOT_SCALE_X across and SHOT_SCALE_Y down.
std::vector<uint8_t> fourByThreeCopy(const uint8_t* page);

struct ScreenshotResult {
    bool saved = false;
    std::string name;  // the 320 x 200 file's name (beside it, the 4:3 one)
    std::string error; // why nothing was saved
};

// Saves the page into folder (empty: the current one) under the lowest number from *next up
// whose two names are both free. Both pictures are written whole into hidden temporary files
// first (held while written: platform/held_temporary.h), then renamed to their names with a rename
// that never replaces, so no existing file is ever overwritten, even one that appears meanwhile,
// and no half-written picture ever shows; a failure leaves nothing behind. On success *next moves
// past the number used.
ScreenshotResult saveScreenshot(const std::string& folder, const uint8_t* page,
                                const std::array<uint8_t, 768>& palette6, IndexedPngWriter write,
                                int* next);

// What F12's outcome tells the player: on success "PROG: saved FOLDER/zarko-0001.png and
// FOLDER/zarko-0001-4x3.png" on stdout, else "PROG: no screenshot: why" on stderr; and the note
// shown over the picture, "saved zarko-0001.png" or "no screenshot" (a player started from a
// menu sees no terminal). separator joins a folder to a name.
std::string reportScreenshot(const char* prog, const std::string& folder, char separator,
                             const ScreenshotResult& r);
