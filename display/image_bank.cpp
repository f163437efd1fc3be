// image_bank.cpp -- image bank files: a bank's data read from its file, the image index
#include "display/image_bank.h"

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "runtime/numbers.h"

namespace {
constexpr int64_t HEADER_BYTES = 7;
constexpr long MAX_IMAGES = 1000;

// Opens, runs body with the file number, closes again, also when body fails.
template <typename Body> void withOpenFile(const std::string& fileName, Body body) {
    int16_t number = freeFileNumber();
    openFile(number, fileName);
    try {
        body(number);
    } catch (...) {
        if (fileIsOpen(number)) closeFile(number);
        throw;
    }
    closeFile(number);
}
} // namespace

void loadImageArray(const std::string& fileName, ImageTable& data) {
    // The built-in image list would be read as DATA, and the game defines none.
    if (fileName.empty()) raiseError(ERR_OUT_OF_DATA);

    namingFile(fileName, [&] {
        int64_t length = 0;
        withOpenFile(fileName, [&](int16_t f) { length = fileLength(f); });
        // A missing file would be 0 bytes here, and anything under 9 bytes sizes no element.
        int16_t n = toInt16(long((length - HEADER_BYTES) / 2));
        data.resize(1, n);

        withOpenFile(fileName, [&](int16_t f) {
            uint8_t header[HEADER_BYTES] = {};
            readFileBytes(f, 0, header, sizeof header);
            std::size_t wanted = std::size_t(header[5]) | std::size_t(header[6]) << 8;
            wanted = std::min({wanted, std::size_t(length - HEADER_BYTES), std::size_t(2 * n)});
            std::vector<uint8_t> bytes(wanted);
            std::size_t got = readFileBytes(f, HEADER_BYTES, bytes.data(), wanted);
            // The first byte of a pair is the low byte; an odd last byte fills the low half.
            for (std::size_t i = 0; i < got; ++i)
                (i % 2 ? data.cells[i / 2].high : data.cells[i / 2].low) = bytes[i];
        });
    });
}

void buildImageIndex(const ImageTable& data, ImageTable& index) {
    Table<int16_t, 1, MAX_IMAGES> starts("imageList");
    int32_t p = 1;
    long n = 1;
    // Runs at least once, so image 1 starts at element 1; zero words at the end of the data
    // read as empty images of 4 bytes and count toward the limit like any other.
    do {
        starts[n] = int16_t(p);
        n = n + 1;
        int16_t w = int16_t(data[p] / 8);
        int16_t h = data[p + 1];
        // Sizes are 16-bit: an image of 32764 pixels or more wraps, and the walk goes wherever
        // that leads; a start outside the data or a 1001st image ends it.
        int16_t s = int16_t(h * w + 4);
        if (s % 2 != 0) s = int16_t(s + 1);
        p = p + s / 2;
    } while (p < data.hi);

    long count = n - 1;
    index.resize(1, count);
    for (long i = 1; i <= count; ++i) index[i] = starts[i];
}
