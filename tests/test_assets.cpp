// test_assets.cpp -- the data files zarko-assets writes: their layouts, and that each bank holds
// the images its users draw, in the sizes the game's geometry needs
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string dataFile(const std::string& name) {
    std::ifstream in(std::string(ZARKO_BUILD_DIR "/data/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned word(const std::string& b, std::size_t at) {
    return uint8_t(b[at]) | unsigned(uint8_t(b[at + 1])) << 8;
}

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    int at(int x, int y) const { return px[std::size_t(y * w + x)]; }
    bool empty() const {
        for (uint8_t c : px)
            if (c) return false;
        return true;
    }
};

// Reads a bank file the way the loader walks it, failing the test on any break in the layout.
std::vector<Image> readBank(const std::string& name) {
    std::string b = dataFile(name);
    std::vector<Image> images;
    EXPECT_GE(b.size(), 11u) << name;
    if (b.size() < 11) return images;
    EXPECT_EQ(uint8_t(b[0]), 0xFD) << name;
    std::size_t length = word(b, 5);
    EXPECT_EQ(length, b.size() - 7) << name << ": the length word covers all the data";
    EXPECT_EQ(length % 2, 0u) << name;
    std::size_t p = 7;
    while (p < b.size()) {
        Image im;
        unsigned widthField = word(b, p);
        im.w = int(widthField / 8);
        im.h = int16_t(word(b, p + 2));
        EXPECT_EQ(widthField % 8, 0u) << name << " image " << images.size() + 1;
        EXPECT_GE(im.h, 0) << name << " image " << images.size() + 1;
        std::size_t size = std::size_t(im.w * im.h) + 4;
        EXPECT_LT(size, 32768u) << name << " image " << images.size() + 1;
        EXPECT_LE(p + size, b.size()) << name << " image " << images.size() + 1 << " runs past";
        if (p + size > b.size()) break;
        im.px.assign(b.begin() + long(p + 4), b.begin() + long(p + size));
        if (size % 2) { EXPECT_EQ(b[p + size], 0) << name << ": odd images pad with a zero"; }
        p += size + size % 2;
        images.push_back(std::move(im));
    }
    EXPECT_EQ(p, b.size()) << name << ": the images fill the data exactly";
    EXPECT_LE(images.size(), 1000u) << name;
    return images;
}

} // namespace

TEST(AssetsPalette, LongLayoutWithSixteenGradedBands) {
    std::string pal = dataFile("Kv.Pal");
    ASSERT_EQ(pal.size(), 1024u);
    auto rgb = [&](int i, int c) { return int(uint8_t(pal[std::size_t(i * 4 + c)])); };
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(pal[std::size_t(i * 4 + 3)], 0) << "entry " << i;
        for (int c = 0; c < 3; ++c) EXPECT_LE(rgb(i, c), 63) << "entry " << i;
    }
    EXPECT_EQ(rgb(0, 0) + rgb(0, 1) + rgb(0, 2), 0) << "entry 0 is black";
    EXPECT_EQ(rgb(15, 0), 63);
    EXPECT_EQ(rgb(15, 1), 63);
    EXPECT_EQ(rgb(15, 2), 63) << "entry 15 is white, the hit silhouette";
    // The translucent and brightness modes move along a band, so every band must run dark to
    // light without a step back.
    for (int band = 0; band < 16; ++band) {
        int before = -1;
        for (int shade = 0; shade < 16; ++shade) {
            int i = band * 16 + shade;
            int light = 3 * rgb(i, 0) + 6 * rgb(i, 1) + rgb(i, 2);
            EXPECT_GE(light, before) << "band " << band << " shade " << shade;
            before = light;
        }
        int dark = 3 * rgb(band * 16, 0) + 6 * rgb(band * 16, 1) + rgb(band * 16, 2);
        EXPECT_GT(before, dark + 300) << "band " << band << " spans dark to light";
    }
}

TEST(AssetsBanks, EachBankHoldsTheImagesItsUsersDraw) {
    struct Need {
        const char* file;
        std::size_t count; // at least
        int first, last;   // images that must hold pixels
        int w, h;          // their size, 0 x 0 = any
    };
    const Need needs[] = {
        {"ZarkoShp.Put", 25, 1, 5, 28, 15}, // the ship at five tilts
        {"ZarkoShp.Put", 25, 6, 13, 0, 0},  // flame, option frames
        {"ZarkoShp.Put", 25, 16, 25, 0, 0}, // shots, missiles, spark and impact
        {"ZarkEnem.Put", 94, 91, 94, 0, 0}, // the drone
        {"ZarkEnem.Put", 94, 11, 18, 0, 0}, // the explosions' collision shapes
        {"ZarkoEX.Put", 18, 11, 18, 0, 0},  // the explosion
        {"ZarkLvl.Put", 31, 1, 3, 0, 0},    // far layer
        {"ZarkLvl.Put", 31, 5, 19, 16, 16}, // the floor, one row of the map
        {"ZarkLvl.Put", 31, 20, 31, 0, 0},  // obstacles and the near layer
        {"ZarkoFnt.Put", 224, 2, 95, 0, 0}, // the printable codes 33..126
    };
    for (const Need& n : needs) {
        std::vector<Image> bank = readBank(n.file);
        ASSERT_GE(bank.size(), n.count) << n.file;
        for (int i = n.first; i <= n.last; ++i) {
            const Image& im = bank[std::size_t(i - 1)];
            EXPECT_FALSE(im.w == 0 || im.h == 0 || im.empty()) << n.file << " image " << i;
            if (n.w) {
                EXPECT_EQ(im.w, n.w) << n.file << " image " << i;
                EXPECT_EQ(im.h, n.h) << n.file << " image " << i;
            }
        }
    }
    std::vector<Image> ship = readBank("ZarkoShp.Put");
    ASSERT_GE(ship.size(), 25u);
    for (int i : {14, 15}) EXPECT_EQ(ship[std::size_t(i - 1)].w * ship[std::size_t(i - 1)].h, 0);
}

TEST(AssetsBanks, ShapesFitTheGamesGeometry) {
    std::vector<Image> ship = readBank("ZarkoShp.Put");
    std::vector<Image> enemy = readBank("ZarkEnem.Put");
    std::vector<Image> boom = readBank("ZarkoEX.Put");
    std::vector<Image> tiles = readBank("ZarkLvl.Put");
    std::vector<Image> font = readBank("ZarkoFnt.Put");
    ASSERT_TRUE(ship.size() >= 25 && enemy.size() >= 94 && boom.size() >= 18 &&
                tiles.size() >= 31 && font.size() >= 224);
    // The flame is drawn under the ship from one pixel left of it, rows 5-9: the tail of every
    // tilt leaves it room to show.
    for (int n = 1; n <= 5; ++n)
        for (int y = 5; y <= 9; ++y)
            for (int x = 0; x <= 3; ++x)
                EXPECT_EQ(ship[std::size_t(n - 1)].at(x, y), 0) << "ship " << n << " notch";
    // Explosions are tested against shots with the enemy bank's 11-18: the same pictures.
    for (int i = 11; i <= 18; ++i) {
        EXPECT_EQ(enemy[std::size_t(i - 1)].w, boom[std::size_t(i - 1)].w) << i;
        EXPECT_EQ(enemy[std::size_t(i - 1)].px, boom[std::size_t(i - 1)].px) << i;
    }
    // Tile 15 is also the end wall and the near layer's band: a solid block, no gaps.
    const Image& wall = tiles[14];
    for (int y = 0; y < wall.h; ++y)
        for (int x = 0; x < wall.w; ++x)
            EXPECT_NE(wall.at(x, y), 0) << "tile 15 at " << x << "," << y;
    // Near pieces sit in rows 0-9 (y up to 144): taller than 32 would tint the status line.
    for (int t = 22; t <= 31; ++t) EXPECT_LE(tiles[std::size_t(t - 1)].h, 32) << "tile " << t;
    // The status line has rows 176-199; "Fps:" and the digits must fit, on the same advance.
    for (std::size_t k = 0; k < 224; ++k) EXPECT_LE(font[k].h, 24) << "glyph " << k + 32;
    for (char c : std::string("Fps: 0123456789"))
        EXPECT_GT(font[std::size_t(uint8_t(c) - 32)].w, 0) << c;
    for (char d = '0'; d <= '9'; ++d)
        EXPECT_EQ(font[std::size_t(d - 32)].w, font[0].w) << "digit " << d << " and space";
}
