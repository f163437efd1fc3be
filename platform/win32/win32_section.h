// win32_section.h -- a 32-bit DIB section the picture is converted into and copied to the window
// from one to one
#pragma once

#include <cstdint>
#include <windows.h>

class PictureSection {
  public:
    PictureSection() = default;
    PictureSection(const PictureSection&) = delete;
    PictureSection& operator=(const PictureSection&) = delete;
    ~PictureSection();

    // A width x height section compatible with dc; the one held is kept when it has that size.
    // False when Windows made none. fresh says whether its pixels are new (undefined).
    bool fit(HDC dc, int width, int height, bool& fresh);
    // Its top row first, rows pitch() bytes apart, B, G, R, x bytes a pixel.
    uint8_t* pixels() const { return bits; }
    int pitch() const { return width * 4; }
    // The section at (x, y) of dc.
    void copyTo(HDC dc, int x, int y) const;

  private:
    void release();

    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ before = nullptr;
    uint8_t* bits = nullptr;
    int width = 0, height = 0;
};
