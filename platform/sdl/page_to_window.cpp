// page_to_window.cpp -- the picture's rectangle in each scaling mode, and the window's pixel layout
#include "platform/sdl/page_to_window.h"

#include <cmath>

// Its alpha bits all set, as SDL_MapRGB sets them.
PixelLayout layoutOf(const SDL_PixelFormat* f) {
    return {f->Rshift, f->Gshift, f->Bshift, f->Amask};
}

SDL_Rect pictureRect(int windowW, int windowH, float pixelDensity, ScalingMode mode) {
    int outW = int(std::lround(double(windowW) * double(pixelDensity)));
    int outH = int(std::lround(double(windowH) * double(pixelDensity)));
    PictureRect r = pictureRectIn(outW, outH, mode);
    return {r.x, r.y, r.w, r.h};
}
