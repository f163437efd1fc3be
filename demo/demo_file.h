// demo_file.h -- the one text format of demos and key scripts: reading, checking and writing
//
// A key script is lines "FRAME KEY down|up" and "FRAME 0xNN" ("#" starts a comment). A demo is
// the same lines after a header line "zarko-demo 1 seed N clock virtual S" or "... clock
// recorded", with clock readings "FRAME clock HHHHHHHH...", checkpoints "FRAME check HHHHHHHH",
// its last frame "FRAME end", and as its last line "crc HHHHHHHH", the CRC-32 of every byte
// before that line. docs/demos.md describes it whole. Nothing here opens a window or a file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "demo/key_script.h"

constexpr int DEMO_FORMAT = 1;
constexpr long DEMO_CHECK_EVERY = 64;
// A demo is read line by line and never whole, so an endless one is refused at a bound.
constexpr size_t MAX_DEMO_LINE = 4096; // bytes
constexpr size_t MAX_DEMO_KEY_EVENTS = 1'000'000;
constexpr size_t MAX_DEMO_CLOCK_READINGS = 50'000'000; // about a week of play in the window

struct Demo {
    bool hasHeader = false; // false: a plain key script, no checksum
    uint64_t seed = 1;      // the value handed to the random source
    bool clockRecorded = false;
    double clockStart = 43200.0; // clock virtual: the first reading
    std::vector<KeyEvent> keys;  // in the order of the file; frame order when written
    std::map<long, std::vector<uint32_t>> clock; // frame -> the readings taken in it, in order
    std::map<long, uint32_t> checkpoints;        // frame -> CRC-32 of the picture shown
    long lastFrame = 0;                          // the "end" line's frame
    // What recorded it, "zarko VERSION TARGET", from the comment "# made by ..." after the
    // header; empty when the demo has none.
    std::string madeBy;
};

struct DemoError {
    long line = 0; // 1-based; the line the reason is about
    std::string reason;
};

// Reads a demo or a plain key script a line at a time. A plain script's first bad line is its
// error; a demo is checked against its crc line before anything else, so one whose last line is
// not its crc line, or whose bytes do not give it, is refused as such.
class DemoReader {
  public:
    // One line without its newline; newline: one ended it.
    void line(const std::string& text, bool newline);
    // A plain script has failed: no need to read on.
    bool failed() const { return problem.line != 0 && !demo.hasHeader; }
    // The first line was a demo's header.
    bool hasHeader() const { return demo.hasHeader; }
    // After the last line: the demo, or false with the line and reason.
    bool finish(Demo& out, DemoError& error);

  private:
    Demo demo;
    DemoError problem; // the first bad line, line 0: none
    long lineNo = 0;
    uint32_t crc = 0; // of every byte so far
    bool endSeen = false;
    size_t readingCount = 0;
    long crcLine = 0; // the last line, when it is a crc line
    std::string crcText;
    uint32_t crcBefore = 0;
};

// The same for a whole text.
bool parseDemo(const std::string& text, Demo& out, DemoError& error);

// The "# made by zarko VERSION TARGET" line naming the demo's maker, empty when it names none.
std::string madeByLine(const Demo& demo);

// The demo as text with its header, its "# made by" line when it names a maker, and its crc
// line: keys, clock readings and checkpoints in frame order (keys as named key lines where the
// bytes make one), then the end line.
std::string writeDemo(const Demo& demo);

// The checkpoint frames a demo of `lastFrame` frames carries: every 64th and the last.
bool isCheckpointFrame(long frame, long lastFrame);

// A CRC as the demo writes it: eight lower-case hexadecimal digits.
std::string hex8(uint32_t v);
