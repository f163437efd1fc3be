// screen_notes.cpp -- note images drawn once, and the screenshot's lines
#include "platform/sdl/screen_notes.h"

#include <cstdio>

#include "host/game_speed.h"
#include "host/held_keys.h"
#include "host/screenshot.h"
#include "platform/problem_line.h"

NoteLayer ScreenNotes::layer(int64_t nowNs) {
    NoteBoard::Visible v = board.at(nowNs);
    if (v.text.empty() || !options.drawNote) return {};
    auto it = images.find(v.text);
    if (it == images.end())
        it =
            images.emplace(v.text, std::make_pair(int(images.size()) + 1, options.drawNote(v.text)))
                .first;
    return {&it->second.second, it->second.first, v.alpha};
}

// Ids above any note's, one per combination of held controls.
NoteLayer ScreenNotes::keyRow(const PublishedFrame& frame) {
    if (!options.heldKeys || !options.drawNote) return {};
    auto it = keyRows.find(frame.heldKeys);
    if (it == keyRows.end())
        it =
            keyRows.emplace(frame.heldKeys, keyRowImage(HeldKeys{frame.heldKeys}, options.drawNote))
                .first;
    return {&it->second, 1 << 20 | frame.heldKeys, 255};
}

void ScreenNotes::windowShown(int64_t nowNs) {
    if (options.settings.speed != SPEED_FULL)
        post("speed " + speedText(options.settings.speed), nowNs);
}

bool ScreenNotes::screenshot(const PublishedFrame& frame, int64_t nowNs) {
    ScreenshotResult r = saveScreenshot(options.screenshotFolder, frame.pixels.data(), frame.rgb,
                                        options.writePng, &nextShot);
    if (!r.saved) {
        printProblem(prog, "no screenshot: " + r.error);
        return false;
    }
    std::string big = r.name.substr(0, r.name.size() - 4) + "-4x3.png";
    std::string folder = options.screenshotFolder.empty() ? "" : options.screenshotFolder + "/";
    std::printf("%s: saved %s%s and %s%s\n", prog, folder.c_str(), r.name.c_str(), folder.c_str(),
                big.c_str());
    std::fflush(stdout);
    post("saved " + r.name, nowNs);
    return true;
}
