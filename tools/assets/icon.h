// icon.h -- the game's icon: the fighter over the moon's plating on a dark rounded tile
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/assets/bank_file.h"
#include "tools/assets/palette_art.h"

constexpr int ICON_SIZE = 128;

// The icon in palette indices, ICON_SIZE square; 0 lies outside the tile's rounded corners.
Picture iconPicture(const BankArt& shipBank, const BankArt& tileBank);

// Writes the icon into f as an RGBA PNG (transparent outside the tile), for the desktop and the
// window; "" when written, otherwise libpng's reason.
std::string writeIconPngTo(std::FILE* f, const Picture& icon, const Palette6& pal);
