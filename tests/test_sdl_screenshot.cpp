// test_sdl_screenshot.cpp -- F12's two PNG files: read back, never overwriting, and via the backend
#include <SDL.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <png.h>
#include <string>
#include <vector>

#include "display/page.h"
#include "host/screenshot.h"
#include "output/png_file.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/dummy_video.h"

namespace fs = std::filesystem;

namespace {
// Owns a fresh folder for one test. mkdtemp writes the final name over the X's, so it needs a
// writable buffer rather than a literal. The destructor removes the folder with its contents, also
// when a failed ASSERT leaves the test early.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zarko-shots-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string str() const { return path.string(); }
};

// ok turns true once all rows have been read; a file that won't open, a libpng error or another
// pixel format leaves it false.
struct IndexedPng {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::array<int, 3>> palette;
    std::vector<uint8_t> pixels;
};

// The file as it is: an 8-bit palette image, its PLTE and its raw indices.
IndexedPng readIndexedPng(FILE* f) {
    IndexedPng out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, where setjmp then returns nonzero. The
    // branch frees the reader and returns an empty result, not the half-filled one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return IndexedPng{};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // No conversion is requested from libpng, so a row of this format is exactly one byte per
    // pixel, which is what the buffer below is sized for.
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
        png_get_bit_depth(png, info) == 8) {
        out.width = int(png_get_image_width(png, info));
        out.height = int(png_get_image_height(png, info));
        png_colorp colours = nullptr;
        int n = 0;
        // The colours belong to info, so they are copied out before the reader is destroyed.
        png_get_PLTE(png, info, &colours, &n);
        for (int i = 0; i < n; ++i)
            out.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
        out.pixels.resize(size_t(out.width) * size_t(out.height));
        for (int y = 0; y < out.height; ++y)
            png_read_row(png, &out.pixels[size_t(y) * size_t(out.width)], nullptr);
        out.ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

IndexedPng readIndexedPng(const fs::path& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    IndexedPng png = readIndexedPng(f);
    std::fclose(f);
    return png;
}

// Reads the bytes untranslated, for comparing whole files. A file that can't be opened reads as an
// empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next call looks for it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Directory order is unspecified, hence the sort. '-' sorts before '.', so a 4x3 copy is listed
// ahead of its plain file.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A page whose pixels all differ from their neighbours, with a few hand-placed ones.
std::vector<uint8_t> patternPage(int seed) {
    std::vector<uint8_t> page(PAGE_BYTES);
    // One step right adds 7 and one step down adds 320 * 7 + 1 = 2241, which is 193 modulo 256, so
    // a picture shifted by a pixel or a row won't match. The seed tells pages apart.
    for (int i = 0; i < PAGE_BYTES; ++i) page[size_t(i)] = uint8_t((i * 7 + i / 320 + seed) & 255);
    page[0] = 1;
    page[1] = 2;
    page[320] = 3;
    page[PAGE_BYTES - 1] = 4;
    return page;
}

// Components are 6-bit, as in the VGA DAC: 63, 32, 1, 16 and 62 should read back as 255, 130, 4,
// 65 and 251. Entry 255 shows that the table is carried to its end.
std::array<uint8_t, 768> testPalette() {
    std::array<uint8_t, 768> pal{};
    pal[1 * 3 + 0] = 63, pal[1 * 3 + 1] = 32, pal[1 * 3 + 2] = 1;
    pal[2 * 3 + 1] = 16;
    pal[255 * 3 + 2] = 62;
    return pal;
}

// Fails after the file has been opened for it, so the caller has something to clean up. The
// returned text is the reason.
std::string failingWriter(std::FILE*, const uint8_t*, int, int, const std::array<uint8_t, 768>&) {
    return "cannot write the picture";
}
} // namespace

TEST(SdlScreenshot, Names) {
    EXPECT_EQ(screenshotName(1, false), "zarko-0001.png");
    EXPECT_EQ(screenshotName(1, true), "zarko-0001-4x3.png");
    EXPECT_EQ(screenshotName(427, false), "zarko-0427.png");
    EXPECT_EQ(screenshotName(9999, true), "zarko-9999-4x3.png");
}

TEST(SdlScreenshot, FilesReadBackAsThePageAndItsPalette) {
    TempFolder dir;
    std::vector<uint8_t> page = patternPage(0);
    // In and out: the number to try first, and after a successful save the one following the
    // number used.
    int next = 1;
    ScreenshotResult r =
        saveScreenshot(dir.str(), page.data(), testPalette(), writeIndexedPngTo, &next);
    ASSERT_TRUE(r.saved) << r.error;
    EXPECT_EQ(r.name, "zarko-0001.png");
    EXPECT_EQ(next, 2);

    IndexedPng small = readIndexedPng(dir.path / "zarko-0001.png");
    ASSERT_TRUE(small.ok);
    EXPECT_EQ(small.width, 320);
    EXPECT_EQ(small.height, 200);
    ASSERT_EQ(small.palette.size(), 256u);
    EXPECT_EQ(small.palette[0], (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(small.palette[1], (std::array<int, 3>{255, 130, 4}));
    EXPECT_EQ(small.palette[2], (std::array<int, 3>{0, 65, 0}));
    EXPECT_EQ(small.palette[255], (std::array<int, 3>{0, 0, 251}));
    EXPECT_EQ(small.pixels, page);

    IndexedPng big = readIndexedPng(dir.path / "zarko-0001-4x3.png");
    ASSERT_TRUE(big.ok);
    EXPECT_EQ(big.width, 1600);
    EXPECT_EQ(big.height, 1200);
    EXPECT_EQ(big.palette, small.palette);
    ASSERT_EQ(big.pixels.size(), 1600u * 1200u);
    auto at = [&](int x, int y) { return int(big.pixels[size_t(y) * 1600 + size_t(x)]); };
    // Each page pixel becomes a block 5 wide and 6 high, 320 x 200 to 1600 x 1200. (4, 5) is the
    // last corner of the first block, (5, 0) starts the next column and (4, 6) the next row.
    EXPECT_EQ(at(0, 0), 1);
    EXPECT_EQ(at(4, 5), 1);
    EXPECT_EQ(at(5, 0), 2);
    EXPECT_EQ(at(4, 6), 3);
    EXPECT_EQ(at(1599, 1199), 4);
    EXPECT_EQ(at(1595, 1194), 4);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x)
            if (at(x, y) != page[size_t(y / 6) * 320 + size_t(x / 5)])
                FAIL() << "4:3 copy differs at " << x << ", " << y;
}

TEST(SdlScreenshot, NoFileIsEverOverwritten) {
    TempFolder dir;
    // Number 1 has its plain name taken and number 2 just its 4x3 name. Either is enough to skip
    // the number, so that the two files of a shot always share one.
    put(dir.path / "zarko-0001.png", "a picture of the player's");
    put(dir.path / "zarko-0002-4x3.png", "another");
    std::vector<uint8_t> first = patternPage(1), second = patternPage(2);
    int next = 1;
    ScreenshotResult a =
        saveScreenshot(dir.str(), first.data(), testPalette(), writeIndexedPngTo, &next);
    ASSERT_TRUE(a.saved) << a.error;
    EXPECT_EQ(a.name, "zarko-0003.png"); // 1 and 2 each have one of their names taken
    std::string firstBytes = contents(dir.path / "zarko-0003.png");
    ScreenshotResult b =
        saveScreenshot(dir.str(), second.data(), testPalette(), writeIndexedPngTo, &next);
    ASSERT_TRUE(b.saved) << b.error;
    EXPECT_EQ(b.name, "zarko-0004.png");
    int restarted = 1; // a new session counts from 1 again
    ScreenshotResult c =
        saveScreenshot(dir.str(), second.data(), testPalette(), writeIndexedPngTo, &restarted);
    EXPECT_EQ(c.name, "zarko-0005.png");

    // The old files must be byte for byte what they were, including the one saved earlier in this
    // test.
    EXPECT_EQ(contents(dir.path / "zarko-0001.png"), "a picture of the player's");
    EXPECT_EQ(contents(dir.path / "zarko-0002-4x3.png"), "another");
    EXPECT_EQ(contents(dir.path / "zarko-0003.png"), firstBytes);
    EXPECT_EQ(readIndexedPng(dir.path / "zarko-0003.png").pixels, first);
    EXPECT_EQ(readIndexedPng(dir.path / "zarko-0004.png").pixels, second);
    EXPECT_EQ(filesIn(dir.path),
              (std::vector<std::string>{
                  "zarko-0001.png", "zarko-0002-4x3.png", "zarko-0003-4x3.png", "zarko-0003.png",
                  "zarko-0004-4x3.png", "zarko-0004.png", "zarko-0005-4x3.png", "zarko-0005.png"}));
}

// Three ways to fail: the folder is missing, the writer gives up on an open file, and there is no
// writer at all. The counter stays at 1 throughout, so a failed shot uses up no number.
TEST(SdlScreenshot, FailuresLeaveNoFilesBehind) {
    TempFolder dir;
    std::vector<uint8_t> page = patternPage(0);
    int next = 1;
    ScreenshotResult r = saveScreenshot((dir.path / "gone").string(), page.data(), testPalette(),
                                        writeIndexedPngTo, &next);
    EXPECT_FALSE(r.saved);
    EXPECT_NE(r.error.find("/gone/zarko-0001.png: No such file or directory"), std::string::npos)
        << r.error;
    r = saveScreenshot(dir.str(), page.data(), testPalette(), failingWriter, &next);
    EXPECT_FALSE(r.saved);
    EXPECT_NE(r.error.find("zarko-0001.png: cannot write"), std::string::npos) << r.error;
    r = saveScreenshot(dir.str(), page.data(), testPalette(), nullptr, &next);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(filesIn(dir.path), std::vector<std::string>{});
}

namespace {
// Atomic because the game loop polls it while the writer raises it, possibly on another thread.
std::atomic<int> pngsWritten{0};
std::string countingWriter(std::FILE* f, const uint8_t* pixels, int w, int h,
                           const std::array<uint8_t, 768>& pal) {
    std::string why = writeIndexedPngTo(f, pixels, w, h, pal);
    // Counted after the write has returned, so a waiting game doesn't go on while the file is
    // still being written.
    pngsWritten.fetch_add(1);
    return why;
}

// Guards bytesSeen while the keyboard handler may run. The test reads the list without it, once
// the game has ended and removed its handler.
std::mutex bytesLock;
std::vector<int> bytesSeen;
void recordByte(uint8_t b) {
    std::lock_guard g(bytesLock);
    bytesSeen.push_back(b);
}

void pushKey(uint32_t type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
}

// At namespace scope because the game function takes no arguments; the test compares the files
// with these same pages. Different seeds expose a shot that repeats the previous frame.
std::vector<uint8_t> shotPages[2] = {patternPage(5), patternPage(6)};

// Shows a page, presses F12, and waits (a frame at a time) until both files are written.
int photographedGame() {
    Platform& p = platform();
    p.setVideoMode(VIDEO_320X200X256);
    p.setKeyboardVector(recordByte);
    // Three writes after the index fill red, green and blue of colour 1. Colour 2 is left alone,
    // and the test expects it to be black.
    p.dac.setWriteIndex(1);
    for (int v : {63, 32, 1}) p.dac.writeComponent(int16_t(v));
    for (int shot = 0; shot < 2; ++shot) {
        waitRetrace();
        copyPage(p.displayMemory(), shotPages[shot].data());
        pushKey(SDL_KEYDOWN, SDL_SCANCODE_F12);
        pushKey(SDL_KEYUP, SDL_SCANCODE_F12);
        // A shot makes two files, so the count to reach is 2, then 4. The limit of 700 frames,
        // about ten seconds at 70 Hz, lets a shot that is never saved fail the test instead of
        // hanging it.
        for (int frame = 0; frame < 700 && pngsWritten.load() < 2 * (shot + 1); ++frame)
            waitRetrace();
    }
    p.setKeyboardVector(nullptr);
    p.setVideoMode(VIDEO_TEXT);
    return 0;
}

} // namespace

TEST(SdlScreenshot, F12SavesTheFrameOnScreenAndNeverReachesTheGame) {
    DummyVideo dummy;
    TempFolder dir;
    // The counter and the byte list are globals, so both are reset before the game starts; a
    // leftover count would end the wait for the files at once.
    pngsWritten = 0;
    bytesSeen.clear();
    WindowSetup options;
    options.writePng = countingWriter;
    options.screenshotFolder = dir.str();
    testing::internal::CaptureStdout();
    EXPECT_EQ(runWithSdl("test", photographedGame, options), 0);
    std::string said = testing::internal::GetCapturedStdout();
    std::string d = dir.str() + "/";
    // The whole output is compared, so a message too many fails as well as a missing one.
    EXPECT_EQ(said, "test: saved " + d + "zarko-0001.png and " + d + "zarko-0001-4x3.png\n" +
                        "test: saved " + d + "zarko-0002.png and " + d + "zarko-0002-4x3.png\n");
    // Both the press and the release of F12 have to be kept from the game's keyboard handler.
    EXPECT_EQ(bytesSeen, std::vector<int>{});
    for (int shot = 0; shot < 2; ++shot) {
        IndexedPng png = readIndexedPng(dir.path / screenshotName(shot + 1, false));
        ASSERT_TRUE(png.ok) << shot;
        EXPECT_EQ(png.pixels, shotPages[shot]) << shot;
        EXPECT_EQ(png.palette[1], (std::array<int, 3>{255, 130, 4})) << shot;
        EXPECT_EQ(png.palette[2], (std::array<int, 3>{0, 0, 0})) << shot;
    }
    EXPECT_EQ(filesIn(dir.path),
              (std::vector<std::string>{"zarko-0001-4x3.png", "zarko-0001.png",
                                        "zarko-0002-4x3.png", "zarko-0002.png"}));
}

// reportScreenshot does two things: it prints the full message, to stderr for a failure and stdout
// for a success, and returns the short text for the note. Paths and reasons stay out of the note.
TEST(SdlScreenshot, TheOutcomeIsSaidOnTheTerminalAndOverThePicture) {
    ScreenshotResult failed{false, "", "shots/zarko-0001.png: Permission denied"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(reportScreenshot("test", "shots", '/', failed), "no screenshot");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "test: no screenshot: shots/zarko-0001.png: Permission denied\n");

    ScreenshotResult saved{true, "zarko-0003.png", ""};
    testing::internal::CaptureStdout();
    // The separator is a parameter, so the backslash form can be checked on any system. The result
    // carries just the plain name; the 4x3 name in the message is made from it.
    EXPECT_EQ(reportScreenshot("test", "shots", '\\', saved), "saved zarko-0003.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "test: saved shots\\zarko-0003.png and shots\\zarko-0003-4x3.png\n");
}
