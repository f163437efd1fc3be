// test_png_file.cpp -- the programs' PNGs read back: what one build writes another reads, every
// row filter undone, a damaged or true-colour file named for what is wrong
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "output/png_file.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;

void putBig32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void chunk(Bytes& out, const std::string& type, const Bytes& data) {
    putBig32(out, uint32_t(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBig32(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// An 8-bit PNG of 3 x 4 pixels of the colour type given (3: indexed, with a palette) whose rows
// are stored with the filters given.
Bytes png(uint8_t colourType, const Bytes& filteredRows) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBig32(header, 3);
    putBig32(header, 4);
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    chunk(out, "IHDR", header);
    Bytes colours;
    for (int i = 0; i < 256; ++i) colours.insert(colours.end(), {uint8_t(i), uint8_t(255 - i), 7});
    if (colourType == 3) chunk(out, "PLTE", colours);
    uLongf n = compressBound(uLong(filteredRows.size()));
    Bytes packed(n);
    compress(packed.data(), &n, filteredRows.data(), uLong(filteredRows.size()));
    packed.resize(n);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

Bytes indexedPng(const Bytes& filteredRows) {
    return png(3, filteredRows);
}

struct PngTest : ::testing::Test {
    fs::path dir = makeTempFolder("zarko-png");
    void TearDown() override { fs::remove_all(dir); }

    std::string read(const Bytes& file, IndexedPicture& picture) {
        fs::path path = dir / "in.png";
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        // An empty vector's data() may be null, which fwrite must never be given.
        if (!file.empty()) std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
        f = std::fopen(path.string().c_str(), "rb");
        std::string why = readIndexedPngFrom(f, picture);
        std::fclose(f);
        return why;
    }
};
} // namespace

TEST_F(PngTest, AnIndexedPageReadsBackAsWritten) {
    std::array<uint8_t, 768> palette6{};
    for (std::size_t i = 0; i < palette6.size(); ++i) palette6[i] = uint8_t(i % 64);
    Bytes page(320 * 200);
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = uint8_t(i * 7 / 3);
    std::string path = (dir / "page.png").string();
    ASSERT_TRUE(writeIndexedPng(path, page.data(), 320, 200, palette6));
    IndexedPicture picture;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_EQ(readIndexedPngFrom(f, picture), "");
    std::fclose(f);
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 200);
    EXPECT_EQ(picture.pixels, page);
    // Pixel 1 is index 2, whose entry holds (6, 7, 8), each widened as (v << 2) | (v >> 4).
    ASSERT_EQ(page[1], 2);
    std::size_t at = std::size_t(picture.pixels[1]) * 3;
    ASSERT_LT(at + 2, picture.colours.size());
    EXPECT_EQ(picture.colours[at], (6 << 2) | (6 >> 4));
    EXPECT_EQ(picture.colours[at + 1], (7 << 2) | (7 >> 4));
}

TEST_F(PngTest, EveryRowFilterIsUndone) {
    // Rows 10 20 30 / 15 25 35 / 20 30 40 / 40 50 60, stored with Sub, Up, Average and Paeth.
    // Average predicts (left + above) / 2: 7, 22, 32. Paeth over the row 20 30 40 picks the
    // pixel above for the first (20), then the left one (40, 50), the nearest to left + above -
    // above-left.
    const Bytes rows = {1, 10,     10,      10,      2, 5,       5,       5,
                        3, 20 - 7, 30 - 22, 40 - 32, 4, 40 - 20, 50 - 40, 60 - 50};
    IndexedPicture picture;
    ASSERT_EQ(read(indexedPng(rows), picture), "");
    EXPECT_EQ(picture.pixels, (Bytes{10, 20, 30, 15, 25, 35, 20, 30, 40, 40, 50, 60}));
    ASSERT_EQ(picture.colours.size() % 3, 0u);
    // libpng keeps only the colours used, the Windows reader the whole palette: either way
    // each pixel's colour is the file's.
    auto colourOf = [&](std::size_t i) {
        uint8_t index = picture.pixels[i];
        return Bytes(picture.colours.begin() + index * 3, picture.colours.begin() + index * 3 + 3);
    };
    EXPECT_EQ(colourOf(9), (Bytes{40, 255 - 40, 7}));
    EXPECT_EQ(colourOf(0), (Bytes{10, 255 - 10, 7}));
}

TEST_F(PngTest, ADamagedOrTrueColourFileIsRefusedWithAReason) {
    Bytes sound = indexedPng({0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3});
    Bytes wrongCrc = sound;
    wrongCrc[8 + 8 + 13] ^= 1; // the IHDR chunk's CRC
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not a PNG", Bytes(64, 'x')},
        {"cut inside the picture", Bytes(sound.begin(), sound.begin() + 50)},
        {"a CRC that does not match", wrongCrc},
        // Sound files, but no colour indices: true colour (type 2), and with alpha (6).
        {"true colour", png(2, Bytes(4 * 10, 0))},
        {"true colour with alpha", png(6, Bytes(4 * 13, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IndexedPicture picture;
        EXPECT_NE(read(c.file, picture), "");
    }
}
