// test_demo_file.cpp -- the demo and key script format: lines to bytes, round trip, refusals
#include <gtest/gtest.h>
#include <zlib.h>

#include "demo/demo_file.h"

namespace {
// The text with its last line replaced by a crc line that matches what comes before it.
std::string resealed(std::string text) {
    // Dropping the final newline first makes rfind stop at the end of the line before, so the
    // erase takes out the whole old crc line and keeps that newline. Without the pop, rfind would
    // find the text's own last character and nothing would be erased. The text must not be empty.
    text.pop_back();
    text.erase(text.rfind('\n') + 1);
    char line[32];
    std::snprintf(line, sizeof line, "crc %08lx\n",
                  crc32(0L, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
    return text + line;
}

// Every call builds the same demo, one that visits the format's edges: several key events in one
// frame, a prefix byte left hanging, more clock readings than one line holds, and a checkpoint at
// frame 128 where no key is pressed.
Demo sampleDemo() {
    Demo d;
    d.hasHeader = true;
    // This is 2^64 - 1, the largest seed 64 bits can hold; the "seed too big" case adds one to it.
    d.seed = 18446744073709551615ull;
    d.clockRecorded = true;
    // Twelve readings in frame 1 (two lines), the patterns of -0, the least subnormal and
    // 86399.99.
    for (uint32_t i = 0; i < 12; ++i) d.clock[1].push_back(0x4728C000u + i);
    d.clock[2] = {0x80000000u, 0x00000001u};
    d.clock[130] = {0x47A8BFFFu};
    // Frame 2 has a press and a release in one event, then a bare 0x48 without its prefix. Frame
    // 64 has a lone 0xE0 followed by an event that starts with 0xE0 itself, so the writer must not
    // pair the two prefixes.
    d.keys = {{1, {0x39}},        {2, {0xE0, 0x48, 0xE0, 0xC8}},
              {2, {0x48}},        {64, {0xE0}},
              {64, {0xE0, 0x39}}, {130, {0x01}}};
    d.checkpoints = {{64, 0xDEADBEEFu}, {128, 0x00000001u}, {130, 0x89ABCDEFu}};
    d.lastFrame = 130;
    return d;
}

bool parses(const std::string& text, Demo& d, DemoError& e) {
    return parseDemo(text, d, e);
}
} // namespace

TEST(DemoFile, KeyScriptLinesBecomeTheBytesAKeyboardSends) {
    Demo d;
    DemoError err;
    ASSERT_TRUE(parseDemo("# fire and climb\n1 space down\n\n 3 up down  # cursor key\n"
                          "5 up up\n7 0x9c\n",
                          d, err))
        << err.reason;
    EXPECT_FALSE(d.hasHeader);
    ASSERT_EQ(d.keys.size(), 4u);
    EXPECT_EQ(d.keys[0].frame, 1);
    EXPECT_EQ(d.keys[0].bytes, (std::vector<uint8_t>{0x39}));
    // The cursor key is a prefix and a code. Its release keeps the 0xE0 and sets the top bit of
    // the code: 0x48 + 0x80 = 0xC8.
    EXPECT_EQ(d.keys[1].bytes, (std::vector<uint8_t>{0xE0, 0x48}));
    EXPECT_EQ(d.keys[2].bytes, (std::vector<uint8_t>{0xE0, 0xC8}));
    EXPECT_EQ(d.keys[3].frame, 7);
    EXPECT_EQ(d.keys[3].bytes, (std::vector<uint8_t>{0x9C}));
    for (const char* bad :
         {"0 space down", "x esc down", "4 jump down", "4 esc sideways", "4 0x100",
          "4 esc down extra", "4 check 01234567", "4 end", "4 clock 01234567", "crc 01234567"}) {
        Demo none;
        EXPECT_FALSE(parseDemo(std::string("1 space down\n") + bad + "\n", none, err)) << bad;
        EXPECT_EQ(err.line, 2) << bad;
        EXPECT_FALSE(err.reason.empty()) << bad;
    }
}

TEST(DemoFile, AWrittenDemoReadsBackAsWritten) {
    Demo want = sampleDemo();
    want.madeBy = "zarko 1.0.0 web";
    std::string text = writeDemo(want);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with these two lines.
    EXPECT_EQ(text.rfind("zarko-demo 1 seed 18446744073709551615 clock recorded\n"
                         "# made by zarko 1.0.0 web\n",
                         0),
              0u);
    EXPECT_NE(text.find("\n2 up down\n2 up up\n2 0x48\n"), std::string::npos) << text;
    // The bytes E0, E0, 39 come out as three lines: neither prefix belongs to a cursor key, and
    // 0x39 still gets its name.
    EXPECT_NE(text.find("\n64 0xe0\n64 0xe0\n64 space down\n"), std::string::npos) << text;
    // Within a frame the order is keys, clock, check, end, and the crc line closes the text.
    EXPECT_NE(text.find("\n130 esc down\n130 clock 47a8bfff\n130 check 89abcdef\n130 end\ncrc "),
              std::string::npos)
        << text;
    Demo got;
    DemoError err;
    ASSERT_TRUE(parseDemo(text, got, err)) << err.line << ": " << err.reason;
    EXPECT_TRUE(got.hasHeader);
    EXPECT_EQ(got.seed, want.seed);
    EXPECT_TRUE(got.clockRecorded);
    EXPECT_EQ(got.clock, want.clock);
    EXPECT_EQ(got.checkpoints, want.checkpoints);
    EXPECT_EQ(got.lastFrame, 130);
    EXPECT_EQ(got.madeBy, want.madeBy);
    std::vector<uint8_t> wantBytes, gotBytes;
    // Keys are compared as one run of bytes, because the four-byte event of frame 2 was written as
    // two lines and need not come back as one event. The frames are left out here; writing the
    // demo again and comparing the text covers them.
    for (const KeyEvent& k : want.keys)
        wantBytes.insert(wantBytes.end(), k.bytes.begin(), k.bytes.end());
    for (const KeyEvent& k : got.keys)
        gotBytes.insert(gotBytes.end(), k.bytes.begin(), k.bytes.end());
    EXPECT_EQ(gotBytes, wantBytes);
    EXPECT_EQ(writeDemo(got), text);

    Demo virtualClock;
    virtualClock.hasHeader = true;
    virtualClock.clockStart = 86380.25;
    virtualClock.lastFrame = 1;
    // `got` still holds the recorded demo from above, so the parse must also turn clockRecorded
    // off. 86380.25 is exact in binary, which allows the plain equality test.
    ASSERT_TRUE(parseDemo(writeDemo(virtualClock), got, err)) << err.reason;
    EXPECT_FALSE(got.clockRecorded);
    EXPECT_EQ(got.clockStart, 86380.25);
}

// Every damage is named at its line: the crc line for a changed byte or a cut, the line itself
// for a well-sealed demo that breaks the rules.
TEST(DemoFile, DamagedOrMalformedDemosAreRefusedAtTheirLine) {
    const std::string good = writeDemo(sampleDemo());
    // Counts newlines, which for a text ending in one is also the number of its last line.
    auto lines = [](const std::string& t) { return long(std::count(t.begin(), t.end(), '\n')); };
    // Changes the first occurrence in a fresh copy of the good demo. `from` must occur in it, or
    // replace throws std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        const char* what;
        std::string text;
        long line;
        const char* reason;
    };
    // The good demo ends with clock, check, end and crc lines, so the last reading stands at
    // lines(good) - 3. Adding or removing a line shifts the count: a key after the end takes the
    // crc line's old number, and without the end line the crc moves up by one. Cases that are not
    // resealed must fail on the seal itself; the resealed ones get past it to the rule they break.
    const Case cases[] = {
        {"one digit of a clock reading", replaced("4728c003", "4728c013"), lines(good),
         "the demo is damaged or was changed"},
        {"cut in half", good.substr(0, good.size() / 2), lines(good.substr(0, good.size() / 2)) + 1,
         "cut short"},
        {"the crc line lost", good.substr(0, good.rfind("crc ")), lines(good) - 1, "cut short"},
        {"a line after the crc", good + "131 end\n", lines(good) + 1, "cut short"},
        {"header only", "zarko-demo 1 seed 1 clock recorded\n", 1, "cut short"},
        {"format 2", resealed(replaced("zarko-demo 1", "zarko-demo 2")), 1,
         "demo format 2; this program reads format 1"},
        {"no seed", resealed(replaced(" seed 18446744073709551615", "")), 1, "seed N"},
        {"seed too big", resealed(replaced("18446744073709551615", "18446744073709551616")), 1,
         "seed N"},
        {"clock start at midnight", resealed(replaced("clock recorded", "clock virtual 86400")), 1,
         "[0, 86400)"},
        {"readings under a virtual clock", resealed(replaced("clock recorded", "clock virtual 0")),
         3, "virtual"},
        {"short reading", resealed(replaced("47a8bfff", "47a8bff")), lines(good) - 3,
         "8 hex digits"},
        // the game rounds the time it reads: these would end it with Overflow (6)
        {"a NaN reading", resealed(replaced("47a8bfff", "7fc00000")), lines(good) - 3,
         "clock reading \"7fc00000\" is not a time of day (0 to 86400 s)"},
        {"an infinite reading", resealed(replaced("47a8bfff", "7f800000")), lines(good) - 3,
         "not a time of day"},
        {"a negative reading", resealed(replaced("47a8bfff", "bf800000")), lines(good) - 3,
         "not a time of day"},
        {"keys after the end", resealed(replaced("130 end\n", "130 end\n131 space up\n")),
         lines(good), "after the end"},
        {"no end", resealed(replaced("130 end\n", "")), lines(good) - 1, "no \"FRAME end\""},
        {"two checkpoints for a frame",
         resealed(replaced("130 check 89abcdef\n", "130 check 89abcdef\n130 check 89abcdef\n")),
         lines(good) - 1, "second checkpoint"},
    };
    for (const Case& c : cases) {
        Demo d;
        DemoError err;
        EXPECT_FALSE(parses(c.text, d, err)) << c.what;
        EXPECT_EQ(err.line, c.line) << c.what << ": " << err.reason;
        EXPECT_NE(err.reason.find(c.reason), std::string::npos) << c.what << ": " << err.reason;
    }
}
