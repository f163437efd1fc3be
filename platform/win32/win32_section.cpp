// win32_section.cpp -- the section and the memory DC it stays selected into between frames
#include "platform/win32/win32_section.h"

#include "platform/win32/win32_bitmap.h"

PictureSection::~PictureSection() {
    release();
}

void PictureSection::release() {
    if (memory) {
        SelectObject(memory, before);
        DeleteDC(memory);
    }
    if (bitmap) DeleteObject(bitmap);
    memory = nullptr;
    bitmap = nullptr;
    bits = nullptr;
    width = height = 0;
}

bool PictureSection::fit(HDC dc, int w, int h, bool& fresh) {
    fresh = false;
    // The pixels are written outside GDI next: what GDI may still batch for them goes first.
    GdiFlush();
    if (bitmap && w == width && h == height) return true;
    release();
    fresh = true;
    BITMAPINFO info{topDownBitmap(w, h, 32), {}};
    void* made = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &made, nullptr, 0);
    memory = bitmap ? CreateCompatibleDC(dc) : nullptr;
    if (!memory) {
        release();
        return false;
    }
    before = SelectObject(memory, bitmap);
    bits = static_cast<uint8_t*>(made);
    width = w;
    height = h;
    return true;
}

void PictureSection::copyTo(HDC dc, int x, int y) const {
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
}
