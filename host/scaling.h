// scaling.h -- the three ways the picture fills the window, in F10's order, and their names
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum ScalingMode : uint8_t {
    // The largest 4:3 rectangle: the 320 x 200 pixels are 1.2 times taller than wide, as on the
    // VGA's monitor.
    SCALING_ASPECT,
    // The largest whole multiple of 320 x 200 with square pixels: every pixel the same size.
    SCALING_WHOLE,
    // The whole window, whatever its shape.
    SCALING_STRETCH,
};
constexpr int SCALING_MODE_COUNT = 3;
constexpr ScalingMode nextScaling(ScalingMode m) {
    return ScalingMode((m + 1) % SCALING_MODE_COUNT);
}

// What the player is shown: "4:3", "square pixels", "stretched".
const char* scalingShownName(ScalingMode mode);
// A shown name, or one the page stored before it used them ("whole", "stretch").
std::optional<ScalingMode> scalingOfShownName(std::string_view name);
// The settings' word: "aspect", "integer", "stretch".
const char* scalingSettingName(ScalingMode mode);
std::optional<ScalingMode> scalingOfSettingName(std::string_view name);

// Where the 320 x 200 picture goes in an output of outW x outH pixels in mode: centred. Empty
// when the output has no pixels. An output too small for one whole multiple gets the largest
// 16:10 rectangle in the whole-number mode.
struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PictureRect pictureRectIn(int outW, int outH, ScalingMode mode);
