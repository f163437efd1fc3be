// banks.h -- image bank files: loading a bank, indexing its images, handing an image to a blitter
#pragma once

#include <string>

#include "display/sprite.h"
#include "game/state.h"

// The palette, then the five image banks, from assetPath.
void loadAssets();
// Sizes data to 1..N, N = (file length - 7) \ 2, and fills it from the file.
void loadImageArray(const std::string& fileName, ImageTable& data);
// Sizes index to 1..count with the element at which each image starts.
void buildImageIndex(const ImageTable& data, ImageTable& index);

// Image n of a bank, bounded by the bank's data; a number outside the index raises
// "Subscript out of range" with the index named.
SpriteImage bankImage(const ImageTable& data, const ImageTable& index, long n);
