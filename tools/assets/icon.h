// icon.h -- the game's icon: the fighter over the moon's plating on a dark rounded tile
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/assets/bank_file.h"
#include "tools/assets/palette_art.h"

constexpr int ICON_SCENE = 32; // the scene's pixels across; the icon shows each as a square
constexpr int ICON_SIZE = 128; // the desktop's and the window's
constexpr int MAX_ICON_SIZE = 1024;

// The icon in palette indices, size square (a multiple of ICON_SCENE); 0 lies outside the
// tile's rounded corners.
Picture iconPicture(const BankArt& shipBank, const BankArt& tileBank, int size = ICON_SIZE);

// Writes the icon into f as an RGBA PNG (transparent outside the tile), for the desktop and the
// window; "" when written, otherwise libpng's reason.
std::string writeIconPngTo(std::FILE* f, const Picture& icon, const Palette6& pal);

// The sizes a Windows icon file holds: the title bar's, the taskbar's, Explorer's.
constexpr int ICO_SIZES[] = {16, 32, 48, 256};
// The icon as a Windows .ico at ICO_SIZES, each a 32-bit image with its alpha and mask. The
// sizes the scene does not divide are drawn twice as large and averaged down.
std::vector<uint8_t> icoBytes(const BankArt& shipBank, const BankArt& tileBank,
                              const Palette6& pal);
