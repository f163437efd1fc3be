// icon.h -- the game's icon: the fighter over the moon's plating on a dark rounded tile
#pragma once

#include <string>
#include <vector>

#include "tools/assets/bank_file.h"
#include "tools/assets/palette_art.h"

constexpr int ICON_SIZE = 128;

// The icon in palette indices, ICON_SIZE square; 0 lies outside the tile's rounded corners.
Picture iconPicture(const BankArt& shipBank, const BankArt& tileBank);

// Writes the icon as an RGBA PNG (transparent outside the tile), for the desktop and the
// window; false when the file cannot be written.
bool writeIconPng(const std::string& path, const Picture& icon, const Palette6& pal);
