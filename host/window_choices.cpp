// window_choices.cpp -- the sizes a window may keep and open at
#include "host/window_choices.h"

#include <algorithm>

int keptWindowSide(int side, int least) {
    return std::clamp(side, least, MAX_WINDOW_SIDE);
}

void fitWindowInto(int& width, int& height, int areaWidth, int areaHeight) {
    if (width <= areaWidth && height <= areaHeight) return;
    // The smaller of the two shrinks, in whole points, rounded down so that both fit.
    if (long(width) * areaHeight > long(height) * areaWidth) {
        height = int(long(height) * areaWidth / width);
        width = areaWidth;
    } else {
        width = int(long(width) * areaHeight / height);
        height = areaHeight;
    }
    width = std::max(width, MIN_WINDOW_WIDTH);
    height = std::max(height, MIN_WINDOW_HEIGHT);
}
