// screen_notes.cpp -- note images drawn once, and the screenshot's lines
#include "platform/sdl/screen_notes.h"

#include "host/game_speed.h"
#include "host/held_keys.h"
#include "host/screenshot.h"

NoteLayer ScreenNotes::layer(int64_t nowNs) {
    NoteBoard::Visible v = board.at(nowNs);
    // Tested before the lookup, so an empty text never takes an id or an image.
    if (v.text.empty() || !options.drawNote) return {};
    auto it = images.find(v.text);
    // Entries are only added, so size plus one is a fresh id: the first text gets 1, the second 2,
    // and a repeated text keeps its own.
    if (it == images.end())
        it =
            images.emplace(v.text, std::make_pair(int(images.size()) + 1, options.drawNote(v.text)))
                .first;
    // The pointer aims into a std::map node, which later insertions don't move; a fade changes
    // only the alpha.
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
    // The shift binds before the or: bits 5 give id 1048576 + 5 = 1048581.
    return {&it->second, 1 << 20 | frame.heldKeys, 255};
}

void ScreenNotes::windowShown(int64_t nowNs) {
    if (options.settings.speed != SPEED_FULL)
        post("speed " + speedText(options.settings.speed), nowNs);
}

void ScreenNotes::screenshot(const PublishedFrame& frame, int64_t nowNs) {
    // nextShot goes in by address, carrying the starting number from one screenshot to the next.
    ScreenshotResult r = saveScreenshot(options.screenshotFolder, frame.pixels.data(), frame.rgb,
                                        options.writePng, &nextShot);
    post(reportScreenshot(prog, options.screenshotFolder, '/', r), nowNs);
}
