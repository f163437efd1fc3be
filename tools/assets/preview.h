// preview.h -- contact sheets of the banks and a made-up game scene, written as PNG files
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/assets/bank_file.h"
#include "tools/assets/palette_art.h"

// Writes PATH (every bank's images on one sheet, scaled up) and, beside it, PATH with "-scene"
// before the extension: a 320 x 200 frame put together from the art the way the game layers
// it. A non-empty `only` keeps the sheet to the bank of that file name. Both files are written
// whole, or neither (ArtError or OutputError naming the file).
void writePreview(const std::string& path, const std::vector<BankArt>& banks, const Palette6& pal,
                  int scale, const std::string& only);
// "sheet.png" -> "sheet-scene.png": the scene's file beside PATH.
std::string scenePathOf(const std::string& path);

// Reads an indexed PNG (such as a frame of zarko-sim --png) and writes it `scale` times larger,
// whole; ArtError naming the input with libpng's reason when it cannot be read.
void enlargePng(const std::string& in, const std::string& out, int scale);

// A regular file opened for reading without blocking on a FIFO; ArtError naming it otherwise.
std::FILE* openRegularFile(const std::string& path);
