// window_choices.h -- the window as the player chose it: handed to a backend at the start, and
// handed back at the end with what fullscreen, scaling and resizing made of it
#pragma once

#include "host/look.h"
#include "host/scaling.h"

// The window may be no smaller than the picture and no larger than any display.
constexpr int MIN_WINDOW_WIDTH = 320, MIN_WINDOW_HEIGHT = 200, MAX_WINDOW_SIDE = 16384;

struct WindowChoices {
    bool fullscreen = false;
    int width = 960, height = 720; // the window's size when not fullscreen, in points
    ScalingMode scaling = SCALING_ASPECT;
    Look look = LOOK_SHARP;
    bool operator==(const WindowChoices&) const = default;
};

// A window's size as the settings may keep it: a window manager enforces the minimum, but
// without one the window can be made smaller.
int keptWindowSide(int side, int least);

// width x height fitted into a display's usable area of areaWidth x areaHeight, the picture's
// proportions kept and never below the least size; unchanged when it fits.
void fitWindowInto(int& width, int& height, int areaWidth, int areaHeight);
