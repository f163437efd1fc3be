// test_banks.cpp -- image bank files written on the spot: sizes, the index walk, failures named
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "display/page.h"
#include "game/banks.h"
#include "game/state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "tests/error_of.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;

// A solid w x h image: width field, height, pixels; no padding.
Bytes image(int w, int h, uint8_t colour) {
    // Both header words go low byte first, and the width field holds eight times the width: a 3 x
    // 5 image starts 24, 0, 5, 0. An odd pixel count leaves an odd number of bytes, so a caller
    // that appends another image must add the pad byte itself.
    Bytes b = {uint8_t(w * 8), uint8_t(w * 8 >> 8), uint8_t(h), uint8_t(h >> 8)};
    b.insert(b.end(), std::size_t(w * h), colour);
    return b;
}

// The left operand is taken by value, so the caller's bytes stay as they were and the grown copy
// is returned.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The 7-byte header (marker, segment, offset, length word), then the data.
Bytes bankFile(const Bytes& data, long lengthWord = -1) {
    // A negative lengthWord means the true data size. Just the low 16 bits reach the header, so
    // 65536 bytes of data are written with a length word of 0.
    long len = lengthWord < 0 ? long(data.size()) : lengthWord;
    return Bytes{0xFD, 0x00, 0xA0, 0x00, 0x00, uint8_t(len), uint8_t(len >> 8)} + data;
}

// count images of 1 x 1 pixel in colour 5, each padded to 6 bytes: words 8, 1, 5.
Bytes tinyImages(long count) {
    Bytes b;
    // Four header bytes, one pixel and one pad byte make three elements, so image n starts at
    // element 3n - 2: the second at 4, the 94th at 280.
    for (long i = 0; i < count; ++i) b.insert(b.end(), {8, 0, 1, 0, 5, 0});
    return b;
}

// Copies a table from lo to hi, both included, so that a whole table can be compared with a
// written-out list in one expectation.
std::vector<long> entries(const ImageTable& t) {
    std::vector<long> v;
    for (long i = t.lo; i <= t.hi; ++i) v.push_back(t[i]);
    return v;
}

const char* const ASSET_FILES[] = {"Kv.Pal",      "ZarkoShp.Put", "ZarkEnem.Put",
                                   "ZarkLvl.Put", "ZarkoFnt.Put", "ZarkoEX.Put"};

// Gives each test a headless platform, a reset game state and a temporary folder of its own. The
// banks and their index tables are globals, so the state is reset on both sides of a test;
// otherwise one test's tables would still be there in the next.
struct BanksTest : ::testing::Test {
    HeadlessPlatform p;
    fs::path dir;
    void SetUp() override {
        resetGameState();
        installPlatform(&p);
        dir = makeTempFolder("zarko-banks");
    }
    void TearDown() override {
        // Files are closed before the folder goes, since some systems refuse to delete a file that
        // is still open. The platform pointer is cleared here because p is a member and dies with
        // the fixture.
        closeAllFiles();
        fs::remove_all(dir);
        resetGameState();
        installPlatform(nullptr);
    }
    // The name as the game forms it, assetPath + name.
    std::string write(const std::string& name, const Bytes& bytes) {
        // Error subjects are compared with this string character for character, so it must be
        // joined just as assetPath, which ends in a slash, and the name are.
        std::string path = dir.string() + "/" + name;
        // The stream is a temporary: it is flushed and closed at the end of the statement, before
        // a loader opens the file. Opening it truncates, so a second write under the same name
        // replaces the first.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // A complete set of small but sound asset files, each bank of 94 tiny images (as many as
    // the game draws from the enemy bank, more than from the others); the bank tests replace
    // one of them.
    void writeAssets() {
        write("Kv.Pal", Bytes(1024, 0));
        for (const char* name : ASSET_FILES)
            if (std::string(name) != "Kv.Pal") write(name, bankFile(tinyImages(94)));
        assetPath = dir.string() + "/";
    }
    // A set, because the order in which a directory is listed is not fixed.
    std::set<std::string> filesInDir() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
        return names;
    }
};
} // namespace

// Loads each layout and walks it, checking the element count, the image starts and, for short
// files, the stored words.
TEST_F(BanksTest, LayoutsGiveTheirSizeAndIndex) {
    struct Case {
        const char* what;
        Bytes file;
        long n;
        std::vector<long> index;
        std::vector<long> words; // the whole data array, where it is short enough to write out
    };
    // The element count n comes from the file's size, (size - 7) / 2 rounded down, and not from
    // the length word, which limits how much is read. An image takes w x h + 4 bytes rounded up to
    // whole elements: 16 x 16 gives 260 bytes, 130 elements, so the next start is 131. In the case
    // with length word 9, element 5 is 9, a width of 1 with height 0, which still counts as an
    // image of two elements.
    const Case cases[] = {
        {"one 16 x 16 image", bankFile(image(16, 16, 7)), 130, {1}, {}},
        {"two zero words appended: an empty image at 131",
         bankFile(image(16, 16, 7) + Bytes(4, 0)),
         132,
         {1, 131},
         {}},
        {"a 3 x 5 image is padded to 10 elements",
         bankFile(image(3, 5, 2) + Bytes{0} + image(2, 2, 3)),
         14,
         {1, 11},
         {24, 5, 0x0202, 0x0202, 0x0202, 0x0202, 0x0202, 0x0202, 0x0202, 0x0002, 16, 2, 0x0303,
          0x0303}},
        {"odd data length: the last byte is not stored",
         bankFile(image(2, 2, 3) + Bytes{0x41}),
         4,
         {1},
         {16, 2, 0x0303, 0x0303}},
        {"length word shorter than the data: the rest stays zero",
         bankFile(image(2, 2, 3) + Bytes{9, 9, 9, 9}, 8),
         6,
         {1, 5},
         {16, 2, 0x0303, 0x0303, 0, 0}},
        {"odd length word: half an element",
         bankFile(image(2, 2, 3) + Bytes{9, 9, 9, 9}, 9),
         6,
         {1, 5},
         {16, 2, 0x0303, 0x0303, 0x0009, 0}},
        {"length word longer than the file: what the file holds",
         bankFile(image(2, 2, 3), 1000),
         4,
         {1},
         {16, 2, 0x0303, 0x0303}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = write("Bank.Put", c.file);
        // New tables for each case, so no size or entry of the case before can satisfy the checks.
        ImageTable data("data"), index("index");
        loadImageArray(path, data);
        buildImageIndex(data, index);
        EXPECT_EQ(data.lo, 1);
        EXPECT_EQ(data.hi, c.n);
        EXPECT_EQ(entries(index), c.index);
        if (!c.words.empty()) { EXPECT_EQ(entries(data), c.words); }
        // File number 1 must be free again after a load, or the next open under that number would
        // meet it still in use.
        EXPECT_FALSE(fileIsOpen(1));
    }
    // The 16 x 16 image's first words: width x 8, height, then two pixels per element.
    ImageTable data("data"), index("index");
    loadImageArray(write("Bank.Put", bankFile(image(16, 16, 7))), data);
    EXPECT_EQ(data[1], 128);
    EXPECT_EQ(data[2], 16);
    EXPECT_EQ(data[3], 0x0707);
    // Two header elements and 256 / 2 = 128 pixel elements make 130, so this is the last pair of
    // pixels.
    EXPECT_EQ(data[130], 0x0707);
}

// The blitters read an image's bytes straight from the bank's words: on a big-endian machine too
// they are the file's bytes in the file's order, and a word stored by value lands low byte first.
TEST_F(BanksTest, AnImageHandsOutTheFilesBytesInTheirOrderOnEveryMachine) {
    // A 2 x 1 image: width field 16, height 1, then the pixels 0Ah and 0Bh, which together form
    // element 3.
    const Bytes file = {16, 0, 1, 0, 0x0A, 0x0B};
    ImageTable data("data"), index("index");
    loadImageArray(write("Bank.Put", bankFile(file)), data);
    buildImageIndex(data, index);
    EXPECT_EQ(data[3], 0x0B0A);
    SpriteImage im = bankImage(data, index, 1);
    ASSERT_EQ(im.size, file.size());
    EXPECT_EQ(Bytes(im.bytes, im.bytes + im.size), file);
    // The image is a view of the table's own storage and not a copy, so a store made after
    // bankImage shows through it. Element 3 starts at byte 2 x (3 - 1) = 4.
    data[3] = 0x0C0D;
    EXPECT_EQ(im.bytes[4], 0x0D);
    EXPECT_EQ(im.bytes[5], 0x0C);
}

// The upper limit of the index: 4,000 zero bytes are 2,000 elements, and an empty image takes two,
// so image n starts at 2n - 1 and the 1,000th at 1999. The failure cases of the next test go one
// image further.
TEST_F(BanksTest, AThousandImagesFitAndEmptyImagesCount) {
    ImageTable data("data"), index("index");
    loadImageArray(write("Bank.Put", bankFile(Bytes(4000, 0))), data);
    buildImageIndex(data, index);
    ASSERT_EQ(index.hi, 1000);
    EXPECT_EQ(index[2], 3);
    EXPECT_EQ(index[1000], 1999);
}

TEST_F(BanksTest, EveryLoadFailureEndsNamingItsFile) {
    struct Case {
        const char* what;
        const char* file;
        Bytes bytes;
        int code;
    };
    // The sizes sit just past a limit: 4,004 zero bytes walk as 1,001 empty images, and 65,536
    // bytes make 32,768 elements, one more than a signed 16-bit count can hold.
    const Case cases[] = {
        {"an empty file sizes no element", "ZarkLvl.Put", Bytes{}, ERR_SUBSCRIPT_OUT_OF_RANGE},
        {"8 bytes: N = 0", "ZarkLvl.Put", bankFile(Bytes{1}), ERR_SUBSCRIPT_OUT_OF_RANGE},
        {"9 bytes: one element, and the height is element 2", "ZarkoShp.Put", bankFile(Bytes{8, 0}),
         ERR_SUBSCRIPT_OUT_OF_RANGE},
        {"the 1001st image", "ZarkoEX.Put", bankFile(Bytes(4004, 0)), ERR_SUBSCRIPT_OUT_OF_RANGE},
        {"N of 32768 does not fit its 16 bits", "ZarkEnem.Put", bankFile(Bytes(65536, 0)),
         ERR_OVERFLOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameState();
        // The sound set is written first and one file then replaced, so the bad file is the only
        // possible cause of the error.
        writeAssets();
        std::string path = write(c.file, c.bytes);
        RuntimeError e = errorOf(loadAssets);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.subject, path);
        EXPECT_EQ(std::string(e.what()),
                  path + ": " + errorText(c.code) + " (" + std::to_string(c.code) + ")");
        // A load that throws must release its file numbers too, or a later open would find them
        // taken.
        EXPECT_FALSE(fileIsOpen(1));
        EXPECT_FALSE(fileIsOpen(2));
    }
}

TEST_F(BanksTest, AMissingFileIsNamedAndNothingIsCreated) {
    for (const char* missing : ASSET_FILES) {
        SCOPED_TRACE(missing);
        resetGameState();
        writeAssets();
        fs::remove(dir / missing);
        // Taken after the removal, so a loader that created the missing file while trying to open
        // it would show up as an extra name.
        std::set<std::string> before = filesInDir();
        RuntimeError e = errorOf(loadAssets);
        EXPECT_EQ(e.code, ERR_FILE_NOT_FOUND);
        EXPECT_EQ(std::string(e.what()), dir.string() + "/" + missing + ": File not found (53)");
        EXPECT_EQ(filesInDir(), before);
        EXPECT_EQ(shipBank.count(), 0); // checked before any loading
    }
}

TEST_F(BanksTest, AllFilesPresentLoadEveryBank) {
    writeAssets();
    // The font bank starts with a 2 x 2 image of 8 bytes, four elements, which puts the second
    // glyph at 5 and not at 4. With 83 tiny images after it the count is 84, the fewest glyphs
    // that are accepted.
    write("ZarkoFnt.Put", bankFile(image(2, 2, 3) + tinyImages(83)));
    loadAssets();
    // The four banks hold 94 images of three elements, 282 in all, and the last image starts at
    // 282 - 2 = 280.
    for (ImageTable* t : {&shipBank, &enemyBank, &tileBank, &explosionBank}) {
        EXPECT_EQ(t->hi, 3 * 94) << t->name;
        std::vector<long> words = entries(*t);
        EXPECT_EQ(std::vector<long>(words.begin(), words.begin() + 3), (std::vector<long>{8, 1, 5}))
            << t->name;
    }
    for (ImageTable* t : {&shipIndex, &enemyIndex, &tileIndex, &explosionIndex}) {
        EXPECT_EQ(t->hi, 94) << t->name;
        EXPECT_EQ((*t)[94], 3 * 94 - 2) << t->name;
    }
    EXPECT_EQ(fontIndex.hi, 84);
    EXPECT_EQ(fontIndex[2], 5);
}

// A bank that loads but lacks what the game draws from it is refused at start-up, naming the
// file, instead of ending the game at the first draw naming an index table.
TEST_F(BanksTest, ABankLackingAnImageTheGameDrawsIsRefusedAtStartUp) {
    struct Case {
        const char* what;
        const char* file;
        Bytes bytes;
        std::string lack; // after the file's name; empty: it loads
    };
    // Puts one hand-made image behind a run of tiny ones, so that it gets the number tinies + 1.
    auto withLast = [](long tinies, const Bytes& last) {
        return bankFile(tinyImages(tinies) + last);
    };
    // The short banks hold one image fewer than needed, so the limits are tested exactly. In the 4
    // x 4 case image 25 starts at element 73 and needs ten elements, up to 82, but the data ends
    // at 77. Empty images count towards the total: image 1 of width 0 plus 24 tiny ones makes the
    // 25 ship images.
    const Case cases[] = {
        {"24 ship images", "ZarkoShp.Put", bankFile(tinyImages(24)),
         "holds 24 images, the game draws up to 25"},
        {"93 enemy images", "ZarkEnem.Put", bankFile(tinyImages(93)),
         "holds 93 images, the game draws up to 94"},
        {"30 tiles", "ZarkLvl.Put", bankFile(tinyImages(30)),
         "holds 30 images, the game draws up to 31"},
        {"83 glyphs", "ZarkoFnt.Put", bankFile(tinyImages(83)),
         "holds 83 images, the game draws up to 84"},
        {"17 explosion frames", "ZarkoEX.Put", bankFile(tinyImages(17)),
         "holds 17 images, the game draws up to 18"},
        {"half a ship bank, its length word still the whole", "ZarkoShp.Put",
         bankFile(tinyImages(15), 65534), "holds 15 images, the game draws up to 25"},
        {"the 25th ship image promises 4 x 4 and holds 6 pixels", "ZarkoShp.Put",
         withLast(24, Bytes{32, 0, 4, 0, 9, 9, 9, 9, 9, 9}),
         "image 25 (4 x 4) reaches past the end of the data"},
        {"an empty image 1, of width 0 and height 1", "ZarkoShp.Put",
         bankFile(Bytes{0, 0, 1, 0} + tinyImages(24)), ""},
        {"empty images where the game draws", "ZarkoEX.Put", bankFile(Bytes(18 * 4, 0)), ""},
        {"more images than drawn", "ZarkoEX.Put", bankFile(tinyImages(400)), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameState();
        writeAssets();
        std::string path = write(c.file, c.bytes);
        if (c.lack.empty()) {
            EXPECT_NO_THROW(loadAssets());
            continue;
        }
        RuntimeError e = errorOf(loadAssets);
        EXPECT_EQ(e.code, ERR_INPUT_PAST_END);
        EXPECT_EQ(std::string(e.what()), path + ": " + c.lack + ": Input past end of file (62)");
        EXPECT_FALSE(fileIsOpen(1));
    }
}

TEST_F(BanksTest, EmptyFileNameWouldReadTheBuiltInListWhichDoesNotExist) {
    ImageTable data("data");
    EXPECT_EQ(errorOf([&] { loadImageArray("", data); }).code, ERR_OUT_OF_DATA);
}

TEST_F(BanksTest, AnImageCutShortByTheBankDrawsOnlyThePixelsThatExist) {
    // 4 x 4 promised, 6 pixels there: 10 bytes, N = 5.
    ImageTable data("data"), index("shortIndex");
    loadImageArray(write("Bank.Put", bankFile(image(4, 1, 9) + Bytes{9, 9})), data);
    // Changed after loading, so the data keeps its five elements while the header asks for 16
    // pixels. The index walk then steps from 1 to 11, past the end, and finds a single image.
    data[2] = 4; // the height word now promises 4 rows
    buildImageIndex(data, index);
    EXPECT_EQ(entries(index), std::vector<long>{1});
    SpriteImage im = bankImage(data, index, 1);
    // Four header bytes and the six pixels present, not the 20 bytes the header promises.
    EXPECT_EQ(im.size, 10u);

    static uint8_t surface[PAGE_BYTES];
    fillPage(surface, 0);
    drawSpriteTransparent(surface, 10, 20, im);
    // The window reaches one pixel beyond the promised 4 x 4 area on each side, so a stray write
    // next to it is caught. The six pixels fill row 20 from column 10 to 13 and the first two
    // columns of row 21.
    for (int row = 19; row <= 24; ++row)
        for (int col = 9; col <= 14; ++col) {
            bool there =
                (row == 20 && col >= 10 && col <= 13) || (row == 21 && col <= 11 && col >= 10);
            EXPECT_EQ(surface[320 * row + col], there ? 9 : 0) << col << "," << row;
        }

    // The index has one entry, so asking for image 2 fails, and the error names the index table
    // with the subscript.
    RuntimeError e = errorOf([&] { bankImage(data, index, 2); });
    EXPECT_EQ(e.code, ERR_SUBSCRIPT_OUT_OF_RANGE);
    EXPECT_EQ(e.subject, "shortIndex(2)");
}

// Checks the data files of the build itself: enough images in each bank, none reaching past its
// data, and a width and height above zero for the images listed as drawn.
TEST_F(BanksTest, TheBuiltDataFilesHoldWhatTheirUsersDraw) {
    const std::string data = ZARKO_BUILD_DIR "/data/";
    if (!fs::exists(data + "Kv.Pal")) GTEST_SKIP() << "no data folder in this build";
    assetPath = data;
    loadAssets();
    struct Need {
        const ImageTable* bank;
        const ImageTable* index;
        long count;
        std::vector<long> drawn; // image numbers that must show something
    };
    std::vector<long> ship, enemy, tiles, font, explosion;
    for (long n = 1; n <= 25; ++n)
        if (n != 14 && n != 15) ship.push_back(n);
    // The comma puts the same numbers, 11 to 18, into both lists.
    for (long n = 11; n <= 18; ++n) enemy.push_back(n), explosion.push_back(n);
    for (long n = 91; n <= 94; ++n) enemy.push_back(n);
    for (long n = 1; n <= 31; ++n)
        if (n != 4) tiles.push_back(n);
    for (long n = 2; n <= 224; ++n) font.push_back(n); // image 1 is the space
    const Need needs[] = {
        {&shipBank, &shipIndex, 25, ship},
        {&enemyBank, &enemyIndex, 94, enemy},
        {&tileBank, &tileIndex, 31, tiles},
        {&fontBank, &fontIndex, 224, font},
        {&explosionBank, &explosionIndex, 18, explosion},
    };
    for (const Need& need : needs) {
        SCOPED_TRACE(need.bank->name);
        EXPECT_GE(need.index->hi, need.count);
        // Every image lies wholly inside its bank.
        for (long n = 1; n <= need.index->hi; ++n) {
            SpriteImage im = bankImage(*need.bank, *need.index, n);
            // The cast makes the width field count as unsigned: 8000h is a width of 4096, not a
            // negative one. The shift drops the three low bits, which are not part of the width.
            long w = uint16_t((*need.bank)[(*need.index)[n]]) >> 3;
            long h = (*need.bank)[(*need.index)[n] + 1];
            EXPECT_LE(std::size_t(4 + w * h), im.size) << "image " << n;
        }
        for (long n : need.drawn) {
            long start = (*need.index)[n];
            EXPECT_GT((*need.bank)[start] >> 3, 0) << "image " << n;
            EXPECT_GT((*need.bank)[start + 1], 0) << "image " << n;
        }
    }
    EXPECT_GT(fontBank[fontIndex[1]] >> 3, 0); // the space still advances
    EXPECT_FALSE(fileIsOpen(1));
}
