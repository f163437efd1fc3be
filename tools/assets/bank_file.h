// bank_file.h -- an image bank as the game loads it: numbered pictures written as one .Put file
#pragma once

#include <string>
#include <vector>

#include "tools/assets/picture.h"

struct BankArt {
    std::string fileName;        // "ZarkoShp.Put", ...
    std::vector<Picture> images; // image n is images[n - 1]; unused numbers stay 0 x 0

    // Puts p at image number n (from 1), growing the bank with empty images as needed.
    void put(int n, Picture p);
    const Picture& image(int n) const { return images.at(std::size_t(n - 1)); }
};

// The file's bytes: FDh, segment and offset words, the data length word, then each image's
// width x 8, height and pixels, padded with one zero byte to an even size. Raises ArtError when
// the bank breaks a limit of the loader (1,000 images, 65,534 data bytes, w * h + 4 < 32768).
std::string bankFileBytes(const BankArt& bank);
