// page_to_window.h -- where the picture goes in the window, and the window's pixel layout
#pragma once

#include <SDL.h>

#include "host/scaled_picture.h"
#include "host/scaling.h"
#include "platform/platform.h"

// The layout of a 32-bit SDL pixel format's pixels.
PixelLayout layoutOf(const SDL_PixelFormat* format);

// Where the picture goes in a window of windowW x windowH points at pixelDensity pixels per
// point: centred, in output pixels. Empty when the window has no pixels. A window too small
// for one whole multiple gets the largest 16:10 rectangle in the whole-number mode.
SDL_Rect pictureRect(int windowW, int windowH, float pixelDensity, ScalingMode mode);
