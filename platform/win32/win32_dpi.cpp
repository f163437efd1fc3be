// win32_dpi.cpp -- sizes in points and pixels; the functions of newer Windows looked up, so that
// older systems start as they are
#include "platform/win32/win32_dpi.h"

namespace {
// Null where this Windows lacks the function, so callers test the result before use.
// GetModuleHandleW takes no reference, so there is nothing to free.
template <class Function> Function user32Function(const char* name) {
    HMODULE user = GetModuleHandleW(L"user32.dll");
    return user ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user, name)))
                : nullptr;
}
} // namespace

void becomeDpiAware() {
    // Must run before the first window is made, as runWithWin32 does.
    static const auto set =
        user32Function<BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT)>("SetProcessDpiAwarenessContext");
    if (set) set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

int pixelsOfPoints(int points, int dpi) {
    // MulDiv rounds to the nearest: at 120 dpi 101 points are 126.25, so 126 pixels, and those
    // come back as 100.8, so 101.
    return MulDiv(points, dpi, POINTS_DPI);
}

int pointsOfPixels(int pixels, int dpi) {
    return MulDiv(pixels, POINTS_DPI, dpi);
}

int dpiOfWindow(HWND window) {
    static const auto get = user32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    UINT dpi = get ? get(window) : 0;
    // Never 0, which pointsOfPixels could not divide by.
    return dpi ? int(dpi) : POINTS_DPI;
}

SIZE frameAround(int width, int height, DWORD style, int dpi) {
    static const auto adjust =
        user32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT r{0, 0, width, height};
    if (!adjust || !adjust(&r, style, FALSE, 0, UINT(dpi))) AdjustWindowRectEx(&r, style, FALSE, 0);
    // The adjusted left and top are usually negative, so the size is the difference of the edges.
    return {r.right - r.left, r.bottom - r.top};
}
