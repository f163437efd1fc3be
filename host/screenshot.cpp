// screenshot.cpp -- naming, claiming and writing the two screenshot files
#include "host/screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/held_pictures.h"
#include "platform/platform.h"
#include "platform/problem_line.h"

namespace {
// Saves one frame as a plain and an enlarged PNG that share a number. saveScreenshot writes both
// pictures through HeldPictures, then tries numbers in rising order until the pair can be placed.
// Its result carries either the plain file's name or an error, which reportScreenshot turns into a
// terminal line and a short note. The caller's counter moves only on success.
constexpr int LAST_NUMBER = 9999;

std::string inFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

std::string screenshotName(int number, bool fourByThree) {
    char name[32];
    std::snprintf(name, sizeof name, fourByThree ? "zarko-%04d-4x3.png" : "zarko-%04d.png", number);
    return name;
}

std::vector<uint8_t> fourByThreeCopy(const uint8_t* page) {
    std::vector<uint8_t> big(size_t(SHOT_BIG_WIDTH) * SHOT_BIG_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        // Each page row is widened once into the first of its six output rows, then copied into
        // the five below. Page row 2 starts at output row 12, byte 12 * 1600 = 19200.
        uint8_t* row = &big[size_t(y) * SHOT_SCALE_Y * SHOT_BIG_WIDTH];
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            std::fill_n(row + x * SHOT_SCALE_X, SHOT_SCALE_X, page[y * SCREEN_WIDTH + x]);
        for (int k = 1; k < SHOT_SCALE_Y; ++k)
            std::copy_n(row, SHOT_BIG_WIDTH, row + size_t(k) * SHOT_BIG_WIDTH);
    }
    return big;
}

ScreenshotResult saveScreenshot(const std::string& folder, const uint8_t* page,
                                const std::array<uint8_t, 768>& palette6, IndexedPngWriter write,
                                int* next) {
    // Refused before any folder is opened or file written.
    if (!write) return {false, "", "no PNG writer"};
    // A counter of zero or less starts at 1; one above 9999 skips the loop below and ends in its
    // closing error.
    int first = std::max(1, *next);
    std::string firstName = inFolder(folder, screenshotName(first, false));
    HeldPictures held;
    if (std::string why = held.openFolder(folder); !why.empty())
        return {false, "", firstName + ": " + why};
    // Both pictures are complete before either gets its name, so no half-written one ever shows.
    std::string why = held.write(0, screenshotName(first, false), page, SCREEN_WIDTH, SCREEN_HEIGHT,
                                 palette6, write);
    // The enlarged copy is a temporary that lives until this whole statement ends, so its data()
    // pointer stays valid throughout the write.
    if (why.empty())
        why = held.write(1, screenshotName(first, true), fourByThreeCopy(page).data(),
                         SHOT_BIG_WIDTH, SHOT_BIG_HEIGHT, palette6, write);
    if (!why.empty()) return {false, "", firstName + ": " + why};
    for (int n = first; n <= LAST_NUMBER; ++n) {
        std::string name = screenshotName(n, false), bigName = screenshotName(n, true);
        // Only a taken name moves on to the next number; any other error ends the search.
        if (int e = held.place(0, name)) {
            if (e == EEXIST) continue;
            return {false, "", inFolder(folder, name) + ": " + std::strerror(e)};
        }
        if (int e = held.place(1, bigName)) {
            held.unplace(0, name); // the pair goes on together
            if (e == EEXIST) continue;
            return {false, "", inFolder(folder, bigName) + ": " + std::strerror(e)};
        }
        // Reached only with both names in place; every failing return skips it.
        held.keepNames();
        *next = n + 1;
        return {true, name, ""};
    }
    return {false, "", inFolder(folder, "zarko-*.png") + ": every number up to 9999 is taken"};
}

std::string reportScreenshot(const char* prog, const std::string& folder, char separator,
                             const ScreenshotResult& r) {
    if (!r.saved) {
        printProblem(prog, "no screenshot: " + r.error);
        return "no screenshot";
    }
    std::string at = folder.empty() ? "" : folder + separator;
    // Drops the four characters of ".png", so r.name must be at least that long: "zarko-0001.png"
    // becomes "zarko-0001-4x3.png".
    std::string big = r.name.substr(0, r.name.size() - 4) + "-4x3.png";
    std::printf("%s: saved %s%s and %s%s\n", prog, at.c_str(), r.name.c_str(), at.c_str(),
                big.c_str());
    // A redirected stdout is usually buffered in blocks, so without the flush the line could
    // appear much later.
    std::fflush(stdout);
    return "saved " + r.name;
}
