// win32_dpi.h -- the window's size in points, the settings' unit (1/96 inch), and in the pixels
// of a monitor of any density
#pragma once

#include <windows.h>

// Per-monitor aware (Windows 10 1703 on): the picture is stretched by the program at each
// monitor's own pixels, never blurred by the system.
void becomeDpiAware();

// A monitor of this density has as many pixels as points.
constexpr int POINTS_DPI = 96;

// Points as pixels at dpi, and back, to the nearest: at 96 dpi or more each point is at least a
// pixel, so a size in points comes back unchanged.
int pixelsOfPoints(int points, int dpi);
int pointsOfPixels(int pixels, int dpi);

// The window's density (GetDpiForWindow, Windows 10 1607 on); POINTS_DPI on an older Windows,
// which stretches a window that could not say it is aware of densities.
int dpiOfWindow(HWND window);
// The outer size of a window of style whose inside is width x height pixels at dpi.
SIZE frameAround(int width, int height, DWORD style, int dpi);
