// scaling_mode.h -- the three ways the picture fills the window, in F10's order
#pragma once

#include <cstdint>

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
