// banks.cpp -- image bank loading (placeholder loader until the asset files land)
#include "game/banks.h"

void loadAssets() {}
void loadImageArray(const std::string&, ImageTable&) {}
void buildImageIndex(const ImageTable&, ImageTable&) {}

SpriteImage bankImage(const ImageTable& data, const ImageTable& index, long n) {
    long start = index[n];
    (void)data[start];
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.cells.data());
    std::size_t offset = std::size_t(start - data.lo) * 2;
    return {bytes + offset, data.cells.size() * 2 - offset};
}
