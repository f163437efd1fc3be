// window_choices.h -- the window as the player chose it: handed to a backend at the start, and
// handed back at the end with what fullscreen, scaling and resizing made of it
#pragma once

#include "host/scaling.h"

struct WindowChoices {
    bool fullscreen = false;
    int width = 960, height = 720; // the window's size when not fullscreen, in points
    ScalingMode scaling = SCALING_ASPECT;
    bool operator==(const WindowChoices&) const = default;
};
