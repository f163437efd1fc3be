// test_palette_files.cpp -- colour register access and the two palette file layouts, on files
// written on the spot in a scratch directory
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>
#include <vector>

#include "palette/palette.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "runtime/error.h"
#include "tests/error_of.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;
using Rgb = std::array<int, 3>;
using Registers = std::array<uint8_t, 768>;

// Entry n holds (n mod 64, (n + 21) mod 64, (n + 42) mod 64): never black, every entry distinct
// from its neighbours.
Rgb seedColour(int n) {
    // The values also fit in 6 bits, so the registers give them back exactly as written.
    return {n % 64, (n + 21) % 64, (n + 42) % 64};
}

struct PaletteFilesTest : ::testing::Test {
    HeadlessPlatform p;
    fs::path dir;
    fs::path previous;

    // The working directory belongs to the whole process, so the old one is saved before the
    // change and restored in TearDown.
    void SetUp() override {
        installPlatform(&p);
        seed();
        dir = makeTempFolder("zarko-palette");
        previous = fs::current_path();
        fs::current_path(dir); // bare names such as SPACEPAL.Pal land here
    }
    // The order matters: open files are closed and the scratch directory is left before it is
    // deleted, since some systems refuse to remove a file or directory in use. The platform goes
    // last, before the fixture that owns it is destroyed.
    void TearDown() override {
        closeAllFiles();
        fs::current_path(previous);
        fs::remove_all(dir);
        installPlatform(nullptr);
    }

    // Tests call this again between cases, so that black or loaded entries must come from the
    // operation under test and not from the case before.
    void seed() {
        for (int n = 0; n < 256; ++n) {
            p.dac.setWriteIndex(uint8_t(n));
            for (int v : seedColour(n)) p.dac.writeComponent(int16_t(v));
        }
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and the
    // code under test finds it complete. An existing file is replaced, and binary mode keeps bytes
    // such as 0Ah unchanged.
    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A file that cannot be opened gives an empty result, so tests that need content check the
    // size or the exact bytes.
    Bytes read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    Registers registers() {
        Registers r{};
        p.dac.snapshot(r);
        return r;
    }
    Rgb entry(int n) {
        Registers r = registers();
        return {r[std::size_t(n) * 3], r[std::size_t(n) * 3 + 1], r[std::size_t(n) * 3 + 2]};
    }
    // Lists regular files only, at any depth, relative to the scratch directory and with forward
    // slashes, so a name such as pals/nig.Pal compares the same on each system.
    std::set<std::string> files() {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) names.insert(fs::relative(e.path(), dir).generic_string());
        return names;
    }
};
} // namespace

TEST_F(PaletteFilesTest, LongRecordsDecodeByDivision) {
    struct Case {
        Bytes record;
        Rgb entry;
    };
    // A record is a signed 32-bit number, low byte first, split by divisions that round toward
    // zero. For 5, 6, 7, 80h it is -2147023355: divided by 65536 this gives blue -32760 and leaves
    // -63995, which divided by 256 gives green -249 and leaves red -251. Their low 6 bits are 8, 7
    // and 5.
    const Case cases[] = {
        {{10, 20, 30, 0}, {10, 20, 30}},
        {{10, 20, 30, 0x7F}, {10, 20, 30}},     // a fourth byte below 80h has no effect
        {{0xFF, 0xFF, 0xFF, 0xFF}, {63, 0, 0}}, // v = -1: red FFh, held as 63
        {{64, 65, 66, 0}, {0, 1, 2}},           // the registers keep 6 bits
        {{5, 6, 7, 0x80}, {5, 7, 8}},           // negative: blue -32760, green -249, red -251
        {{5, 6, 7, 0x81}, {5, 7, 8}},
        {{0, 0, 0, 0x80}, {0, 0, 0}},
    };
    // 256 records of four bytes. Those not filled from the table stay zero and must load as black.
    Bytes file(1024, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        std::copy(cases[i].record.begin(), cases[i].record.end(), file.begin() + long(4 * i));
    write("rec.Pal", file);

    std::string name = "rec.Pal";
    loadPalette(name);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(entry(int(i)), cases[i].entry) << "record " << i;
    EXPECT_EQ(entry(255), (Rgb{0, 0, 0}));
}

TEST_F(PaletteFilesTest, LongFileOfAnyLengthLoadsWithBlackPastItsEnd) {
    // Record n holds (n mod 64, 1, 2, 0).
    Bytes full;
    // Red follows the entry number, while the constant 1 and 2 show that green and blue are not
    // mixed up.
    for (int n = 0; n < 256; ++n) full.insert(full.end(), {uint8_t(n % 64), 1, 2, 0});
    full.insert(full.end(), 6, 0x3F); // bytes past the 1,024th are never read

    struct Case {
        const char* what;
        long length; // -1: no file at all
        int fromFile;
        Rgb cutShort; // entry fromFile, when the file ends inside its record
    };
    // Four bytes make a record, so 1,000 bytes end exactly after entry 249. With 1,002 bytes,
    // record 250 still has its red, 250 mod 64 = 58, and its green 1, but its blue reads as 0.
    const Case cases[] = {
        {"1,000 bytes: entries 250..255 black", 1000, 250, {0, 0, 0}},
        {"1,002 bytes: record 250 completed with zeros", 1002, 250, {58, 1, 0}},
        {"1,030 bytes: the tail is ignored", 1030, 256, {}},
        {"missing: created empty, all black", -1, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seed();
        fs::remove("len.Pal");
        if (c.length >= 0) write("len.Pal", Bytes(full.begin(), full.begin() + c.length));
        std::string name = "len.Pal";
        loadPalette(name);
        for (int n = 0; n < c.fromFile; ++n) ASSERT_EQ(entry(n), (Rgb{n % 64, 1, 2})) << n;
        if (c.fromFile < 256) { EXPECT_EQ(entry(c.fromFile), c.cutShort); }
        // Starts one entry later because entry fromFile was compared with cutShort just above.
        for (int n = c.fromFile + 1; n < 256; ++n) ASSERT_EQ(entry(n), (Rgb{0, 0, 0})) << n;
        // Loading must neither cut nor extend the file; the one that did not exist is left behind
        // with 0 bytes.
        EXPECT_EQ(fs::file_size("len.Pal"), std::uintmax_t(c.length < 0 ? 0 : c.length));
    }
}

TEST_F(PaletteFilesTest, NamesWithoutADotAreCompletedAndWrittenBack) {
    using Op = std::function<void(std::string&)>;
    // None of the files exists beforehand, so each operation creates the one it opens, and the
    // directory then shows which name was really used.
    const Op loadLong = [](std::string& n) { loadPalette(n); };
    const Op loadRgb = [](std::string& n) {
        PaletteBlock b;
        loadRgbPalette(n, b, -1);
    };
    const Op save = [](std::string& n) { savePalette(n); };
    struct Case {
        const char* op;
        const Op* run;
        std::string given, opened;
    };
    // The long format and the save keep the first 8 characters of the whole string, folder
    // included, before adding .Pal: "pals/nightsky" becomes "pals/nig". The RGB load adds .RGB
    // without cutting. A dot anywhere, even in a folder name, leaves the string as given.
    const Case cases[] = {
        {"loadPalette", &loadLong, "Kv.Pal", "Kv.Pal"},
        {"loadPalette", &loadLong, "SPACEPALETTE", "SPACEPAL.Pal"},
        {"loadRgbPalette", &loadRgb, "SPACEPALETTE", "SPACEPALETTE.RGB"},
        {"savePalette", &save, "SPACEPALETTE", "SPACEPAL.Pal"},
        {"loadPalette", &loadLong, "sky", "sky.Pal"},
#ifndef _WIN32 // on Windows a backslash parts folders, and these names lead out of dir
        {"loadPalette", &loadLong, "C:\\GAMES\\SKY", "C:\\GAMES.Pal"},
        {"loadPalette", &loadLong, "..\\SKY", "..\\SKY"},
#endif
        {"savePalette", &save, "pals/nightsky", "pals/nig.Pal"},
        {"loadRgbPalette", &loadRgb, "pals/nightsky", "pals/nightsky.RGB"},
        {"loadRgbPalette", &loadRgb, "pals.v2/sky", "pals.v2/sky"},
    };
    fs::create_directory("pals");
    fs::create_directory("pals.v2");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.given);
        std::string name = c.given;
        (*c.run)(name);
        EXPECT_EQ(name, c.opened);
        // Comparing the full set also rules out a second file created under the uncompleted name.
        EXPECT_EQ(files(), std::set<std::string>{c.opened});
        fs::remove(c.opened);
    }
}

TEST_F(PaletteFilesTest, RgbFilesShorterThanABlockChangeNothing) {
    // 767 is one byte short of a block, the longest length that must still be refused.
    const long lengths[] = {-1, 0, 767}; // -1: missing, created empty
    for (long length : lengths) {
        SCOPED_TRACE(length);
        if (length >= 0) write("short.RGB", Bytes(std::size_t(length), 9));
        Registers before = registers();
        uint32_t writes = p.dac.generation();
        // Three marker bytes show that a refused load neither clears nor resizes the caller's
        // block.
        PaletteBlock block = {1, 2, 3};
        std::string name = "short";
        loadRgbPalette(name, block, -1);
        EXPECT_EQ(name, "short.RGB");
        EXPECT_EQ(block, (PaletteBlock{1, 2, 3}));
        EXPECT_EQ(registers(), before);
        EXPECT_EQ(p.dac.generation(), writes);
        EXPECT_EQ(fs::file_size("short.RGB"), std::uintmax_t(length < 0 ? 0 : length));
        fs::remove("short.RGB");
    }
}

TEST_F(PaletteFilesTest, RgbFileFillsTheBlockAndOnlyAppliesWhenAsked) {
    // 32 bytes more than a block, to show that the rest is ignored. Values below 64 let the
    // registers be compared with the file directly.
    Bytes file(800);
    for (std::size_t k = 0; k < file.size(); ++k) file[k] = uint8_t((k * 7) % 64);
    write("pic.RGB", file);
    const Bytes first768(file.begin(), file.begin() + 768);

    Registers before = registers();
    uint32_t writes = p.dac.generation();
    PaletteBlock block;
    std::string name = "pic.RGB";
    // With a last argument of 0 the block is filled but no register is written.
    loadRgbPalette(name, block, 0);
    EXPECT_EQ(block, first768);
    EXPECT_EQ(registers(), before);
    EXPECT_EQ(p.dac.generation(), writes);

    block.clear();
    // 2 applies the palette just as 1 does in other tests, so the argument is not compared with 1
    // alone.
    loadRgbPalette(name, block, 2);
    EXPECT_EQ(block, first768);
    const Registers applied = registers();
    EXPECT_EQ(Bytes(applied.begin(), applied.end()), first768);
    EXPECT_EQ(p.dac.generation(), writes + 768);
}

TEST_F(PaletteFilesTest, SavedPaletteReadsBackAsRgbExactlyAndAsLongRecordsHalfBlack) {
    const Registers saved = registers();
    std::string name = "ROUNDTRIP";
    savePalette(name);
    ASSERT_EQ(name, "ROUNDTRI.Pal");
    EXPECT_EQ(read("ROUNDTRI.Pal"), Bytes(saved.begin(), saved.end()));

    // The registers are blacked out first, so a match with the saved palette can only come from
    // the file.
    writePalette(PaletteBlock(768, 0));
    PaletteBlock block;
    // The name was written back with its dot, so the RGB load opens the .Pal file itself and adds
    // no extension.
    loadRgbPalette(name, block, 1);
    EXPECT_EQ(registers(), saved);
    EXPECT_EQ(block, Bytes(saved.begin(), saved.end()));

    // The same 768 bytes as long records: record n is components 4n..4n+3, all below 80h.
    loadPalette(name);
    // Record 0 is file bytes 0..3; its fourth byte, the red of entry 1, is dropped. Record 191
    // starts at byte 764, which is 3 * 254 + 2, the blue of entry 254.
    EXPECT_EQ(entry(0), (Rgb{0, 21, 42}));    // seed entry 0 and the red of entry 1
    EXPECT_EQ(entry(1), (Rgb{22, 43, 2}));    // the rest of entry 1, then entry 2
    EXPECT_EQ(entry(191), (Rgb{40, 63, 20})); // entry 254's blue, then entry 255's red, green
    for (int n = 0; n < 192; ++n) {
        std::size_t at = std::size_t(n) * 4;
        ASSERT_EQ(entry(n), (Rgb{saved[at], saved[at + 1], saved[at + 2]})) << n;
    }
    // 768 bytes fill only 192 four-byte records, so the last 64 entries load as black.
    for (int n = 192; n < 256; ++n) ASSERT_EQ(entry(n), (Rgb{0, 0, 0})) << n;
}

TEST_F(PaletteFilesTest, SaveKeepsTheTailOfALongerFile) {
    // The filler EEh is above 63 and so can't be a saved component. The save overwrites bytes
    // 0..767 in place and leaves the other 232.
    write("keep.Pal", Bytes(1000, 0xEE));
    const Registers saved = registers();
    std::string name = "keep.Pal";
    savePalette(name);
    Bytes file = read("keep.Pal");
    ASSERT_EQ(file.size(), 1000u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 768), Bytes(saved.begin(), saved.end()));
    EXPECT_EQ(Bytes(file.begin() + 768, file.end()), Bytes(232, 0xEE));
}

TEST_F(PaletteFilesTest, FileNumbers) {
    // File 1 held by someone else: the RGB load and the save take number 2 and give it back.
    openFile(1, "held");
    std::string rgb = "a", pal = "b";
    PaletteBlock block;
    // The save leaves a full b.Pal, which the next call loads, while the name "a" has no file and
    // takes the short-file path. Both ways out of the load must give the file number back.
    savePalette(pal);
    loadRgbPalette(pal, block, 1);
    loadRgbPalette(rgb, block, 1);
    EXPECT_TRUE(fileIsOpen(1));
    EXPECT_FALSE(fileIsOpen(2));

    // With only file 2 held, number 1 is the lowest free one.
    closeFile(1);
    openFile(2, "held");
    savePalette(pal);
    loadRgbPalette(pal, block, 1);
    EXPECT_TRUE(fileIsOpen(2));
    EXPECT_FALSE(fileIsOpen(1));
    closeFile(2);
    openFile(1, "held");

    // loadPalette insists on number 1.
    Registers before = registers();
    std::string name = "Kv.Pal";
    // Number 1 is held, so the load fails with code 55 before it changes any register.
    RuntimeError e = errorOf([&] { loadPalette(name); });
    EXPECT_EQ(e.code, 55);
    EXPECT_EQ(e.subject, "Kv.Pal");
    EXPECT_EQ(registers(), before);

    // ... and afterwards closes every open file, not only its own.
    closeFile(1);
    openFile(3, "other");
    // File 3 was opened by the test and not by the loader, yet it is expected to be closed as
    // well.
    loadPalette(name);
    EXPECT_FALSE(fileIsOpen(1));
    EXPECT_FALSE(fileIsOpen(3));
}

TEST_F(PaletteFilesTest, FailuresNameTheirFileAndChangeNoRegister) {
    using Op = std::function<void(std::string&)>;
    struct Case {
        const char* what;
        Op run;
        std::string given;
        int code;
        std::string subject;
    };
    // The subjects carry the completed names, such as nodir/x.RGB for nodir/x, so the name is
    // completed before the file is opened.
    const Case cases[] = {
        {"loadPalette, empty name: no built-in list", [](std::string& n) { loadPalette(n); }, "", 4,
         ""},
        {"loadPalette, no such directory", [](std::string& n) { loadPalette(n); }, "nodir/x.Pal",
         76, "nodir/x.Pal"},
        {"loadRgbPalette, no such directory",
         [](std::string& n) {
             PaletteBlock b;
             loadRgbPalette(n, b, 1);
         },
         "nodir/x", 76, "nodir/x.RGB"},
        {"savePalette, no such directory", [](std::string& n) { savePalette(n); }, "nodir/x", 76,
         "nodir/x.Pal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t writes = p.dac.generation();
        std::string name = c.given;
        RuntimeError e = errorOf([&] { c.run(name); });
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.subject, c.subject);
        EXPECT_EQ(p.dac.generation(), writes);
        // A failed call must not leave an empty file behind, although opening a new name in an
        // existing directory creates one.
        EXPECT_TRUE(files().empty());
    }
}

TEST_F(PaletteFilesTest, ColourEntriesUseTheLowBitsOfIndexAndComponents) {
    struct Case {
        int16_t index, red, green, blue;
        int entry;
        Rgb held;
    };
    // Indexes keep 8 bits: 261 is 256 + 5 and means entry 5, and -1 means 255. Components keep 6
    // bits: 67 is held as 3, and both -1 and 1FFh as 63.
    const Case cases[] = {
        {5, 1, 2, 63, 5, {1, 2, 63}},
        {261, 10, 20, 30, 5, {10, 20, 30}},
        {-1, 64 + 3, -1, 0x1FF, 255, {3, 63, 63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A fresh snapshot for each case, so that only the addressed entry may differ after the
        // write.
        Registers expected = registers();
        for (std::size_t k = 0; k < 3; ++k)
            expected[std::size_t(c.entry) * 3 + k] = uint8_t(c.held[k]);
        writeColour(c.index, c.red, c.green, c.blue);
        EXPECT_EQ(registers(), expected);
        // No register can hold -7, so a component that readColour failed to set would show.
        int16_t r = -7, g = -7, b = -7;
        // Adding 256 leaves the low byte alone: 255 + 256 = 511 still reads entry 255.
        readColour(int16_t(c.entry + 256), r, g, b);
        EXPECT_EQ((Rgb{r, g, b}), c.held);
    }
}

TEST_F(PaletteFilesTest, WritePaletteTakesTheFirst768BytesAndFailsWhereAShortBlockEnds) {
    // Passed in empty, so the size of 768 checked below was set by readPalette itself.
    PaletteBlock round;
    readPalette(round);
    ASSERT_EQ(round.size(), 768u);
    EXPECT_EQ(round[3 * 2 + 1], 23); // seed entry 2's green
    uint32_t writes = p.dac.generation();
    const Registers seeded = registers();
    // Writing back identical values still counts 768 writes, so nothing is skipped for being
    // equal.
    writePalette(round);
    EXPECT_EQ(registers(), seeded);
    EXPECT_EQ(p.dac.generation(), writes + 768);

    PaletteBlock longer(800, 0x41); // held as 1
    writes = p.dac.generation();
    writePalette(longer);
    Registers ones;
    ones.fill(1);
    EXPECT_EQ(registers(), ones);
    EXPECT_EQ(p.dac.generation(), writes + 768);

    // Ten bytes: entries 0..2 whole and the red of entry 3, then the failure.
    writePalette(round);
    writes = p.dac.generation();
    // Bytes are written as they are read and are not undone on failure: ten writes reach the
    // registers, and entry 3 gets red 60 but keeps its seed green 24 and blue 45.
    RuntimeError e = errorOf([] { writePalette(PaletteBlock{9, 8, 7, 6, 5, 4, 3, 2, 1, 60}); });
    EXPECT_EQ(e.code, 5);
    EXPECT_EQ(p.dac.generation(), writes + 10);
    EXPECT_EQ(entry(0), (Rgb{9, 8, 7}));
    EXPECT_EQ(entry(2), (Rgb{3, 2, 1}));
    EXPECT_EQ(entry(3), (Rgb{60, 24, 45}));
    EXPECT_EQ(entry(4), (Rgb{4, 25, 46}));

    writes = p.dac.generation();
    // An empty block fails at its first byte, before any register is written.
    EXPECT_EQ(errorOf([] { writePalette(PaletteBlock{}); }).code, 5);
    EXPECT_EQ(p.dac.generation(), writes);
}
