// banks.h -- image bank files: loading a bank, indexing its images, handing an image to a blitter
#pragma once

#include <string>

#include "display/sprite.h"
#include "game/state.h"

// Start-up: checks that "Kv.Pal" and the five image files are all in assetPath ("File not
// found" naming the first missing one, creating nothing), then loads the palette and each bank.
// Any failure ends with the error named and the file named.
void loadAssets();
// Sizes data to 1..N, N = (file length - 7) \ 2, and fills it with at most the header's length
// word of data bytes. Under 9 bytes of file sizes nothing: "Subscript out of range".
void loadImageArray(const std::string& fileName, ImageTable& data);
// Sizes index to 1..count with the element at which each image starts; more than 1,000 images
// raise "Subscript out of range".
void buildImageIndex(const ImageTable& data, ImageTable& index);

// Image n of a bank, bounded by the bank's data; a number outside the index raises
// "Subscript out of range" with the index named.
SpriteImage bankImage(const ImageTable& data, const ImageTable& index, long n);
