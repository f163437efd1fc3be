// image_bank.h -- image bank files: loading a bank's data, indexing its images, handing an image
// to a blitter
#pragma once

#include <string>

#include "display/sprite.h"
#include "runtime/little_endian.h"
#include "runtime/table.h"

using ImageTable = DynTable<LittleEndian16>; // a bank's data or index array, from 1

// Sizes data to 1..N, N = (file length - 7) \ 2, and fills it with at most the header's length
// word of data bytes. Under 9 bytes of file sizes nothing: "Subscript out of range". A failure
// names the file, whatever table tripped.
void loadImageArray(const std::string& fileName, ImageTable& data);
// Sizes index to 1..count with the element at which each image starts; more than 1,000 images
// raise "Subscript out of range".
void buildImageIndex(const ImageTable& data, ImageTable& index);

// Image n of a bank, bounded by the bank's data; a number outside the index raises
// "Subscript out of range" with the index named. Inline: every tile drawn asks for one.
inline SpriteImage bankImage(const ImageTable& data, const ImageTable& index, long n) {
    long start = index[n];
    (void)data[start];
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.cells.data());
    std::size_t offset = std::size_t(start - data.lo) * 2;
    return {bytes + offset, data.cells.size() * 2 - offset};
}

// Runs body; a run-time error it raises is raised again naming fileName, whatever table tripped.
template <typename Body> void namingFile(const std::string& fileName, Body body) {
    try {
        body();
    } catch (const RuntimeError& e) {
        if (e.subject == fileName) throw;
        raiseError(e.code, fileName);
    }
}
