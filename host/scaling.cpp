// scaling.cpp -- one table of the scaling modes' names, and where each puts the picture
#include "host/scaling.h"

#include <algorithm>

#include "platform/platform.h"

namespace {
// Ties each scaling mode to its names and to the rectangle the picture fills. One table, indexed
// by the mode's value, serves both directions: the name getters index it, while the reverse
// lookups scan it in mode order and give nullopt when no row matches. The placement code works in
// whole pixels and centres the picture.
struct ScalingNames {
    const char* shown;
    const char* setting;
    const char* olderShown; // what the page stored before
};
constexpr ScalingNames NAMES[SCALING_MODE_COUNT] = {
    {"4:3", "aspect", "4:3"},
    {"square pixels", "integer", "whole"},
    {"stretched", "stretch", "stretch"},
};
} // namespace

const char* scalingShownName(ScalingMode mode) {
    // The remainder keeps an out-of-range mode inside the table: 3 reads row 0.
    return NAMES[mode % SCALING_MODE_COUNT].shown;
}

std::optional<ScalingMode> scalingOfShownName(std::string_view name) {
    for (int m = 0; m < SCALING_MODE_COUNT; ++m)
        if (name == NAMES[m].shown || name == NAMES[m].olderShown) return ScalingMode(m);
    return std::nullopt;
}

const char* scalingSettingName(ScalingMode mode) {
    return NAMES[mode % SCALING_MODE_COUNT].setting;
}

std::optional<ScalingMode> scalingOfSettingName(std::string_view name) {
    for (int m = 0; m < SCALING_MODE_COUNT; ++m)
        if (name == NAMES[m].setting) return ScalingMode(m);
    return std::nullopt;
}

namespace {
// The largest rectangle of aspect num:den inside outW x outH.
PictureRect fitted(int outW, int outH, int num, int den) {
    // Tries the full width first: 1920 x 1080 at 4:3 gives h = 1440, too tall, so the height
    // decides and w = 1080 * 4 / 3 = 1440, placed at (240, 0).
    int w = outW, h = outW * den / num;
    if (h > outH) {
        h = outH;
        w = outH * num / den;
    }
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}
} // namespace

PictureRect pictureRectIn(int outW, int outH, ScalingMode mode) {
    if (outW <= 0 || outH <= 0) return {};
    switch (mode) {
    case SCALING_WHOLE: {
        // 1920 x 1080 allows 6 across but 5 down, so k = 5: 1600 x 1000 at (160, 40).
        int k = std::min(outW / SCREEN_WIDTH, outH / SCREEN_HEIGHT);
        // Without this, an output narrower or lower than the picture would get an empty rectangle.
        if (k == 0) return fitted(outW, outH, 16, 10);
        int w = k * SCREEN_WIDTH, h = k * SCREEN_HEIGHT;
        return {(outW - w) / 2, (outH - h) / 2, w, h};
    }
    case SCALING_STRETCH:
        return {0, 0, outW, outH};
    case SCALING_ASPECT:
    default:
        return fitted(outW, outH, 4, 3);
    }
}
