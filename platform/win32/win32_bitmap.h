// win32_bitmap.h -- the header of a device-independent bitmap as the window draws them
#pragma once

#include <windows.h>

// width x height pixels of bitsPerPixel, uncompressed, the top row first.
inline BITMAPINFOHEADER topDownBitmap(int width, int height, int bitsPerPixel) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = -height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bitsPerPixel);
    h.biCompression = BI_RGB;
    return h;
}
