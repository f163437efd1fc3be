// bank_file.cpp -- writing a bank in the loader's layout, checked against the loader's limits
#include "tools/assets/bank_file.h"

// Collects pictures by number and serialises them: a seven-byte header ending in the data length,
// then each image as two low-byte-first words, width times 8 and height, followed by its pixels. A
// number that put skips still holds a default Picture and is written too, so an image's position
// always matches its number.
void BankArt::put(int n, Picture p) {
    if (n < 1) throw ArtError{fileName + ": image numbers start at 1"};
    if (images.size() < std::size_t(n)) images.resize(std::size_t(n));
    images[std::size_t(n - 1)] = std::move(p);
}

namespace {
void word(std::string& out, unsigned v) {
    out.push_back(char(v & 255));
    out.push_back(char((v >> 8) & 255));
}
} // namespace

std::string bankFileBytes(const BankArt& bank) {
    if (bank.images.size() > 1000) throw ArtError{bank.fileName + ": more than 1,000 images"};
    std::string data;
    for (std::size_t i = 0; i < bank.images.size(); ++i) {
        const Picture& p = bank.images[i];
        long size = long(p.w) * p.h + 4;
        // 8191 * 8 = 65528 still fits a word; 8192 * 8 would wrap to 0.
        if (p.w > 8191 || size >= 32768)
            throw ArtError{bank.fileName + ": image " + std::to_string(i + 1) + " is too large"};
        word(data, unsigned(p.w * 8));
        word(data, unsigned(p.h));
        data.append(reinterpret_cast<const char*>(p.px.data()), p.px.size());
        // Keeps each image at an even offset: 3 x 5 pixels make 19 bytes, padded to 20.
        if (size % 2) data.push_back(0);
    }
    if (data.size() > 65534)
        throw ArtError{bank.fileName + ": " + std::to_string(data.size()) +
                       " data bytes, more than a bank holds"};
    std::string out;
    out.push_back(char(0xFD));
    word(out, 0);
    word(out, 0);
    word(out, unsigned(data.size()));
    return out + data;
}
