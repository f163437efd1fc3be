// test_program_icon_win32.cpp -- zarko.exe's icon as Explorer and the window read it: every size
// the resource holds, drawn whole and transparent outside the tile's rounded corners
#include <gtest/gtest.h>
#include <vector>
#include <windows.h>

#include "platform/win32/win32_bitmap.h"

namespace {
struct Pixels {
    int width = 0;
    std::vector<uint8_t> bgra; // top row first
    uint8_t alphaAt(int x, int y) const { return bgra[size_t(y * width + x) * 4 + 3]; }
};

// The icon's colour bitmap as 32-bit pixels.
Pixels pixelsOf(HICON icon) {
    ICONINFO info{};
    Pixels p;
    if (!GetIconInfo(icon, &info)) return p;
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    BITMAPINFO bi{topDownBitmap(bm.bmWidth, bm.bmHeight, 32), {}};
    p.width = bm.bmWidth;
    p.bgra.resize(size_t(bm.bmWidth) * size_t(bm.bmHeight) * 4);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, UINT(bm.bmHeight), p.bgra.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return p;
}
} // namespace

TEST(ProgramIcon, EverySizeIsInTheProgramAndDrawnWhole) {
    HMODULE exe = LoadLibraryExW(L"" ZARKO_BUILD_DIR "/zarko.exe", nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(exe) << "zarko.exe cannot be read";
    HRSRC group = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_TRUE(group) << "zarko.exe has no icon 1";
    auto* directory = static_cast<BYTE*>(LockResource(LoadResource(exe, group)));
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        // The image Windows picks for this size is one of exactly this size, not a scaled one.
        int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
        HRSRC image = FindResourceW(exe, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3)); // RT_ICON
        ASSERT_TRUE(image);
        auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(exe, image)));
        EXPECT_EQ(header->biWidth, size);
        EXPECT_EQ(header->biHeight, 2 * size);
        HICON icon = static_cast<HICON>(
            LoadImageW(exe, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        ASSERT_TRUE(icon);
        Pixels p = pixelsOf(icon);
        ASSERT_EQ(p.width, size);
        // The corners outside the rounded tile (the smaller sizes' edges are averaged).
        EXPECT_LT(p.alphaAt(0, 0), 128);
        EXPECT_LT(p.alphaAt(size - 1, size - 1), 128);
        EXPECT_EQ(p.alphaAt(size / 2, size / 2), 255);
        EXPECT_EQ(p.alphaAt(size / 2, 0), 255) << "the tile reaches the edge between its corners";
        DestroyIcon(icon);
    }
    FreeLibrary(exe);
}
