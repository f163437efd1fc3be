// test_bad_input.cpp -- the six data files corrupted every way the loaders can meet, each run as
// main runs the game: it plays, or ends naming the error and the file; nothing crashes or is left
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "tests/guarded_run.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<uint8_t>;

const char* const DATA_FILES[] = {"Kv.Pal",      "ZarkoShp.Put", "ZarkEnem.Put",
                                  "ZarkLvl.Put", "ZarkoFnt.Put", "ZarkoEX.Put"};
const char* const BANK_FILES[] = {"ZarkoShp.Put", "ZarkEnem.Put", "ZarkLvl.Put", "ZarkoFnt.Put",
                                  "ZarkoEX.Put"};

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The sound files the build wrote, read once.
const std::map<std::string, Bytes>& builtFiles() {
    static const std::map<std::string, Bytes> files = [] {
        std::map<std::string, Bytes> m;
        for (const char* name : DATA_FILES)
            m[name] = readFile(fs::path(ZARKO_BUILD_DIR "/data") / name);
        return m;
    }();
    return files;
}

void putWord(Bytes& b, std::size_t at, uint16_t v) {
    b.at(at) = uint8_t(v);
    b.at(at + 1) = uint8_t(v >> 8);
}

// A bank file of count images of 1 x 1 pixel, each padded to 6 bytes.
Bytes tinyImages(long count) {
    Bytes b = {0xFD, 0, 0xA0, 0, 0, 0, 0};
    for (long i = 0; i < count; ++i) b.insert(b.end(), {8, 0, 1, 0, 0x25, 0});
    putWord(b, 5, uint16_t(b.size() - 7));
    return b;
}

enum class Outcome { Plays, Fails, Either };

struct BadFile {
    std::string file; // the one data file replaced
    std::string what;
    std::optional<Bytes> bytes; // none: the file is missing
    Outcome outcome;
    std::string error; // the error text when it fails, e.g. "Subscript out of range (9)"
};

constexpr const char* SUBSCRIPT = "Subscript out of range (9)";

std::vector<BadFile> badBankFiles(const std::string& name) {
    const Bytes& sound = builtFiles().at(name);
    std::vector<BadFile> cases;
    auto add = [&](std::string what, std::optional<Bytes> b, Outcome o, std::string error = {}) {
        cases.push_back({name, std::move(what), std::move(b), o, std::move(error)});
    };
    auto changed = [&](auto change) {
        Bytes b = sound;
        change(b);
        return b;
    };

    add("missing", std::nullopt, Outcome::Fails, "File not found (53)");
    add("empty", Bytes{}, Outcome::Fails, SUBSCRIPT);
    // Under 9 bytes no data element can be sized; at 9 the one element has no height word.
    for (std::size_t cut = 1; cut <= 9; ++cut)
        add("cut to " + std::to_string(cut) + " bytes",
            Bytes(sound.begin(), sound.begin() + long(cut)), Outcome::Fails, SUBSCRIPT);
    // Nothing is read, so the zeros walk as empty images of two elements each: from 4,011
    // bytes of file on there is a 1,001st.
    add("length word 0", changed([](Bytes& b) { putWord(b, 5, 0); }),
        sound.size() >= 4011 ? Outcome::Fails : Outcome::Either, SUBSCRIPT);
    add("length word FFFFh", changed([](Bytes& b) { putWord(b, 5, 0xFFFF); }), Outcome::Plays);
    // 2048 x 16 + 4 wraps to -32764: the walk steps back before element 1.
    add("width 2048 over 16 rows", changed([](Bytes& b) {
            putWord(b, 7, 2048 * 8);
            putWord(b, 9, 16);
        }),
        Outcome::Fails, SUBSCRIPT);
    // -4096 x 16 + 4 wraps to 4: the walk goes on from inside the first image's pixels.
    add("width field 8000h over 16 rows", changed([](Bytes& b) {
            putWord(b, 7, 0x8000);
            putWord(b, 9, 16);
        }),
        Outcome::Either);
    add("height -1 at width 16", changed([](Bytes& b) {
            putWord(b, 7, 16 * 8);
            putWord(b, 9, 0xFFFF);
        }),
        Outcome::Fails, SUBSCRIPT);
    // 4 x -1 + 4 = 0: the walk stands still and stores the same start until the 1,001st.
    add("height -1 at width 4", changed([](Bytes& b) {
            putWord(b, 7, 4 * 8);
            putWord(b, 9, 0xFFFF);
        }),
        Outcome::Fails, SUBSCRIPT);
    add("1,000 images", tinyImages(1000), Outcome::Plays);
    add("1,001 images", tinyImages(1001), Outcome::Fails, SUBSCRIPT);

    std::mt19937 random(uint32_t(sound.size()));
    auto byte = [&] { return uint8_t(random() & 0xFF); };
    Bytes noise(sound.size());
    std::generate(noise.begin(), noise.end(), byte);
    add("random bytes", noise, Outcome::Either);
    add("random header, sound data", changed([&](Bytes& b) {
            for (std::size_t i = 0; i < 7; ++i) b[i] = byte();
        }),
        Outcome::Either);
    add("16 random bytes in the data", changed([&](Bytes& b) {
            for (int i = 0; i < 16; ++i) b[7 + random() % (b.size() - 7)] = byte();
        }),
        Outcome::Either);
    add("random tail", changed([&](Bytes& b) {
            for (int i = 0; i < 101; ++i) b.push_back(byte());
        }),
        Outcome::Either);
    return cases;
}

// Any bytes make a palette: what is missing is black.
std::vector<BadFile> badPaletteFiles() {
    const Bytes& sound = builtFiles().at("Kv.Pal");
    std::vector<BadFile> cases;
    cases.push_back({"Kv.Pal", "missing", std::nullopt, Outcome::Fails, "File not found (53)"});
    cases.push_back({"Kv.Pal", "empty", Bytes{}, Outcome::Plays, {}});
    for (long cut : {1, 3, 4, 5, 1000, 1023})
        cases.push_back({"Kv.Pal",
                         "cut to " + std::to_string(cut) + " bytes",
                         Bytes(sound.begin(), sound.begin() + cut),
                         Outcome::Plays,
                         {}});
    Bytes longer = sound;
    longer.insert(longer.end(), sound.begin(), sound.end());
    cases.push_back({"Kv.Pal", "2,048 bytes", longer, Outcome::Plays, {}});
    cases.push_back({"Kv.Pal", "every byte FFh", Bytes(1024, 0xFF), Outcome::Plays, {}});
    std::mt19937 random(1024);
    Bytes noise(1024);
    for (uint8_t& b : noise) b = uint8_t(random());
    cases.push_back({"Kv.Pal", "random bytes", noise, Outcome::Plays, {}});
    return cases;
}

struct BadInputTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        ASSERT_TRUE(fs::exists(ZARKO_BUILD_DIR "/data/Kv.Pal"));
        dir = makeTempFolder("zarko-bad-input");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The six files as the build wrote them, one of them replaced (or left out), and the game
    // started on them with Escape waiting at frame 3.
    void check(const BadFile& c) {
        SCOPED_TRACE(c.file + ", " + c.what);
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
        std::map<std::string, Bytes> written;
        for (const auto& [name, bytes] : builtFiles()) {
            if (name == c.file && !c.bytes) continue;
            written[name] = name == c.file ? *c.bytes : bytes;
            writeFile(dir / name, written[name]);
        }

        HeadlessPlatform p;
        p.queueKeyBytes(3, {0x01});
        GuardedRun r = runGuardedIn(p, dir);

        bool played = r.exitCode == 0 && r.stderrText.empty() && r.framesShown == 3;
        std::string line = "zarko: " + c.file + ": " + c.error + "\n";
        bool failed = r.exitCode == 1 &&
                      std::count(r.stderrText.begin(), r.stderrText.end(), '\n') == 1 &&
                      r.stderrText.back() == '\n';
        switch (c.outcome) {
        case Outcome::Plays:
            EXPECT_TRUE(played) << r.exitCode << " " << r.stderrText;
            break;
        case Outcome::Fails:
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.stderrText, line);
            break;
        case Outcome::Either:
            EXPECT_TRUE(played || failed) << r.exitCode << " " << r.stderrText;
            if (failed) {
                EXPECT_EQ(r.stderrText.rfind("zarko: ", 0), 0u) << r.stderrText;
                EXPECT_NE(r.stderrText.find(" ("), std::string::npos) << r.stderrText;
            }
            break;
        }
        EXPECT_FALSE(r.keyboardStillInstalled);
        EXPECT_FALSE(r.vectorStillSet);
        EXPECT_EQ(r.modeLeft, VIDEO_TEXT);
        EXPECT_FALSE(r.fileLeftOpen);

        // Nothing created, nothing rewritten: the folder holds exactly what was put there.
        std::map<std::string, Bytes> after;
        for (const auto& entry : fs::directory_iterator(dir))
            after[entry.path().filename().string()] = readFile(entry.path());
        EXPECT_TRUE(after == written) << "the data folder changed";
    }
};
} // namespace

TEST_F(BadInputTest, EachCorruptBankFilePlaysOrEndsNamingTheErrorAndTheFile) {
    for (const char* name : BANK_FILES)
        for (const BadFile& c : badBankFiles(name)) check(c);
}

TEST_F(BadInputTest, AnyPaletteFilePlaysAndOnlyAMissingOneEnds) {
    for (const BadFile& c : badPaletteFiles()) check(c);
}
