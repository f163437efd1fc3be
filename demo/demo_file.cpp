// demo_file.cpp -- parsing, checksum and writing of demos and key scripts
#include "demo/demo_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <zlib.h>

#include "platform/problem_line.h"

namespace {
// The words of a line, taken one at a time as an input stream's >> takes them: a failed take
// leaves its string as it was and every later take fails too. (No iostreams: they would make the
// page's download twice its size.)
struct Words {
    // Holds a reference to the line, not a copy, so the string must outlive the Words and stay
    // unchanged while words are taken.
    explicit Words(const std::string& line) : text(line) {}
    Words& operator>>(std::string& word) {
        // Once ok is false the search is skipped, which is what makes every later take fail
        // without touching its string.
        std::size_t start = ok ? text.find_first_not_of(SPACE, at) : std::string::npos;
        if (start == std::string::npos) {
            ok = false;
            return *this;
        }
        // The last word of a line has no space after it: find_first_of gives npos, and min turns
        // that into the line's end, where the next take finds nothing and fails.
        at = std::min(text.find_first_of(SPACE, start), text.size());
        word = text.substr(start, at - start);
        return *this;
    }
    explicit operator bool() const { return ok; }

  private:
    static constexpr const char* SPACE = " \t\n\v\f\r";
    const std::string& text;
    std::size_t at = 0;
    bool ok = true;
};

constexpr const char* HEADER_WORD = "zarko-demo";
constexpr std::string_view MADE_BY = "# made by ";
constexpr size_t READINGS_PER_LINE = 8;

// A word of the file as a reason shows it: control bytes escaped (a NUL would end the line
// where a C string carries it), and a long word, such as the first line of a binary file, cut
// after 32 bytes at a character's start.
std::string shown(const std::string& word) {
    constexpr std::size_t MOST = 32;
    if (word.size() <= MOST) return escapeControlBytes(word);
    // word[cut] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx) the
    // cut moves back, so a three-byte character at bytes 31 to 33 is dropped whole and 31 bytes
    // are kept.
    std::size_t cut = MOST;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    return escapeControlBytes(std::string_view(word).substr(0, cut)) + "...";
}

std::string quoted(const std::string& word) {
    return "\"" + shown(word) + "\"";
}

uint32_t textCrc(const std::string& text) {
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}
} // namespace

// Pads with zeros to the full width, 0x1f giving "0000001f", because parseHex8 refuses a word of
// any other length when the demo is read back.
std::string hex8(uint32_t v) {
    char s[16];
    std::snprintf(s, sizeof s, "%08x", unsigned(v));
    return s;
}

namespace {

// Exactly eight hexadecimal digits.
bool parseHex8(const std::string& word, uint32_t& out) {
    if (word.size() != 8) return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(word.c_str(), &end, 16);
    if (*end != '\0' || word[0] == '+' || word[0] == '-') return false;
    out = uint32_t(v);
    return true;
}

// A positive decimal number with nothing after it.
bool parsePositive(const std::string& word, long& out) {
    // Digits alone may pass, so a sign or a fraction is refused before strtol sees it; "0" gets
    // through here and is refused by the test for 1 or more.
    if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != word.npos)
        return false;
    out = std::strtol(word.c_str(), nullptr, 10);
    return out >= 1;
}

// Returns false so that a parser can set the error and leave in one statement.
bool fail(DemoError& error, long line, std::string reason) {
    error = {line, std::move(reason)};
    return false;
}

// "zarko-demo 1 seed N clock virtual S" or "zarko-demo 1 seed N clock recorded".
bool parseHeader(const std::string& text, long lineNo, Demo& out, DemoError& error) {
    // Words missing from the line leave their strings empty, so a header cut short fails the test
    // of the first part it lacks and gets that part's reason. The version is tested before the
    // rest is taken, since another format may lay out the rest differently.
    Words words(text);
    std::string magic, version, seedWord, seed, clockWord, kind, start, extra;
    words >> magic >> version;
    if (version != std::to_string(DEMO_FORMAT))
        return fail(error, lineNo,
                    "demo format " + (version.empty() ? std::string("missing") : shown(version)) +
                        "; this program reads format " + std::to_string(DEMO_FORMAT));
    words >> seedWord >> seed >> clockWord >> kind;
    // 20 digits is the length of the largest 64-bit value, 18446744073709551615. A longer seed is
    // refused here; one of 20 digits that is still too large makes strtoull set errno, which is
    // why errno is cleared first.
    bool seedOk = seedWord == "seed" && !seed.empty() &&
                  seed.find_first_not_of("0123456789") == seed.npos && seed.size() <= 20;
    if (seedOk) {
        errno = 0;
        out.seed = std::strtoull(seed.c_str(), nullptr, 10);
        seedOk = errno == 0;
    }
    if (!seedOk) return fail(error, lineNo, "the header needs \"seed N\" after the version");
    if (clockWord != "clock" || (kind != "virtual" && kind != "recorded"))
        return fail(error, lineNo,
                    "the header needs \"clock virtual SECONDS\" or \"clock recorded\"");
    out.clockRecorded = kind == "recorded";
    if (!out.clockRecorded) {
        words >> start;
        char* end = nullptr;
        out.clockStart = std::strtod(start.c_str(), &end);
        // An empty word has to be refused by itself, since strtod stops at its terminating NUL
        // just as after a good number. The range is written as a negated test so that "nan", which
        // strtod accepts, fails it too.
        if (start.empty() || *end != '\0' || !(out.clockStart >= 0 && out.clockStart < 86400))
            return fail(error, lineNo, "the virtual clock needs a start in [0, 86400) seconds");
    }
    // A take that succeeds here means a word is left over; on a complete header it fails and the
    // stream turns false.
    if (words >> extra)
        return fail(error, lineNo, "unexpected " + quoted(extra) + " in the header");
    return true;
}

// Parses one line after the header, or any line of a plain script, into out. endSeen and
// readingsSeen belong to the caller and carry over from line to line. A line refused partway may
// leave part of its data in out, so out is of use only while no line has failed.
bool parseBodyLine(std::string text, long lineNo, Demo& out, bool& endSeen, size_t& readingsSeen,
                   DemoError& error) {
    // Cutting at "#" comes first, so a line that is blank or all comment has no first word and
    // passes as nothing to do.
    if (size_t hash = text.find('#'); hash != text.npos) text.erase(hash);
    Words words(text);
    std::string frameWord, what, extra;
    if (!(words >> frameWord)) return true;
    auto bad = [&](const std::string& reason) { return fail(error, lineNo, reason); };
    long frame = 0;
    if (!parsePositive(frameWord, frame))
        return bad(quoted(frameWord) + " is not a frame number (1 or more)");
    if (!(words >> what)) return bad("a frame number with nothing after it");
    // Lines may follow the end line as long as their frame is not beyond it. Those that came
    // before it are held to the same bound elsewhere: checkpoints when the end line is parsed,
    // keys and clock readings in finish.
    if (endSeen && frame > out.lastFrame)
        return bad("frame " + frameWord + " is after the end at frame " +
                   std::to_string(out.lastFrame));

    bool demoOnly = what == "clock" || what == "check" || what == "end";
    if (demoOnly && !out.hasHeader)
        return bad(quoted(what) + " lines belong to a demo, which begins with a \"" + HEADER_WORD +
                   "\" line");
    if (what == "clock") {
        if (!out.clockRecorded) return bad("clock readings in a demo whose clock is virtual");
        // One frame may have several clock lines, and their readings join in file order. The size
        // before this line tells whether the line itself added any, and how many count towards the
        // limit.
        std::vector<uint32_t>& readings = out.clock[frame];
        std::string word;
        size_t before = readings.size();
        while (words >> word) {
            uint32_t v = 0;
            if (!parseHex8(word, v))
                return bad("clock reading " + quoted(word) + " is not 8 hex digits");
            // The bits of a single; the game rounds the time, so anything else would end it.
            if (float t = std::bit_cast<float>(v); !(t >= 0 && t <= 86400))
                return bad("clock reading " + quoted(word) +
                           " is not a time of day (0 to 86400 s)");
            readings.push_back(v);
        }
        if (readings.size() == before) return bad("a clock line without readings");
        readingsSeen += readings.size() - before;
        return true;
    }
    if (what == "check") {
        std::string value;
        uint32_t crc = 0;
        if (!(words >> value) || !parseHex8(value, crc) || (words >> extra))
            return bad("a checkpoint is \"FRAME check HHHHHHHH\"");
        // emplace leaves an existing entry alone and says so, so the first checkpoint of a frame
        // stands and the second is an error.
        if (!out.checkpoints.emplace(frame, crc).second)
            return bad("a second checkpoint for frame " + frameWord);
        return true;
    }
    if (what == "end") {
        if (words >> extra) return bad("unexpected " + quoted(extra) + " after end");
        if (endSeen) return bad("a second end line");
        // Checking here puts the error on the end line itself. Checkpoints that come after this
        // line are caught by the test of endSeen above.
        for (const auto& [f, crc] : out.checkpoints)
            if (f > frame)
                return bad("the end at frame " + frameWord + " comes before checkpoint " +
                           std::to_string(f));
        endSeen = true;
        out.lastFrame = frame;
        return true;
    }
    // A raw byte has one or two hex digits, so 0x1 and 0x01 are the same byte. A bare "0x" does
    // not come in here; it goes on to be judged as a key's name.
    if (what.size() > 2 && what[0] == '0' && (what[1] == 'x' || what[1] == 'X')) {
        std::string digits = what.substr(2);
        if (digits.size() > 2 || digits.find_first_not_of("0123456789abcdefABCDEF") != digits.npos)
            return bad(quoted(what) + " is not a byte 0x00..0xff");
        if (words >> extra) return bad("unexpected " + quoted(extra) + " after a raw byte");
        out.keys.push_back({frame, {uint8_t(std::strtoul(digits.c_str(), nullptr, 16))}});
        return true;
    }
    std::string action;
    if (!(words >> action) || (action != "down" && action != "up") || (words >> extra))
        return bad("a key line is \"FRAME KEY down|up\" or \"FRAME 0xNN\"");
    // One named key may stand for several bytes; they stay together in one event. An empty result
    // is taken to mean the name is unknown.
    std::vector<uint8_t> bytes = namedKeyBytes(what, action == "down");
    if (bytes.empty())
        return bad("unknown key " + quoted(what) + " (esc space up down left right)");
    out.keys.push_back({frame, bytes});
    return true;
}

// Turns a frame's bytes back into lines parseBodyLine accepts. Where namedKeyAt finds a named key
// at i, its whole length becomes one line; otherwise a single byte is written raw, so each turn
// moves on by at least one byte.
void appendKeyLines(std::string& out, long frame, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        NamedKeyMatch m = namedKeyAt(bytes, i);
        char line[64];
        if (m.length) {
            std::snprintf(line, sizeof line, "%ld %s %s\n", frame, m.name, m.down ? "down" : "up");
            i += m.length;
        } else {
            std::snprintf(line, sizeof line, "%ld 0x%02x\n", frame, unsigned(bytes[i]));
            ++i;
        }
        out += line;
    }
}
} // namespace

// Takes the lines in order, the first being the one that may be a header. The checksum is brought
// up to date before anything can return, since finish needs it over every line, including those
// after a bad one.
void DemoReader::line(const std::string& text, bool newline) {
    ++lineNo;
    // A crc line states the checksum of what precedes it, so the value from before this line is
    // kept in case this is one.
    uint32_t before = crc;
    crc = uint32_t(crc32(crc, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
    if (newline) crc = uint32_t(crc32(crc, reinterpret_cast<const Bytef*>("\n"), 1));
    // A plain script has no checksum to verify, so after its first error nothing more is parsed. A
    // demo goes on: its crc line must still be found, and a wrong checksum outranks the error
    // noted.
    if (problem.line != 0 && !demo.hasHeader) return;
    // Keeps the earliest problem; later ones are often only its consequences, such as clock lines
    // refused after a header that did not parse.
    auto note = [&](const DemoError& e) {
        if (problem.line == 0) problem = e;
    };
    DemoError e;
    if (lineNo == 1 && text.rfind(HEADER_WORD, 0) == 0) {
        // Set before the header is parsed, so that a demo with a bad header is still treated as a
        // demo and has its checksum tested.
        demo.hasHeader = true;
        if (!parseHeader(text, lineNo, demo, e)) note(e);
        return;
    }
    // The first such line with a name wins. The line then goes on to parseBodyLine, which drops it
    // as a comment.
    if (demo.hasHeader && demo.madeBy.empty() && text.starts_with(MADE_BY))
        demo.madeBy = text.substr(MADE_BY.size());
    if (demo.hasHeader) {
        // A crc line counts only as the last line; one that another line follows is damage.
        if (crcLine != 0) note({crcLine, "a crc line before the last line"});
        crcLine = 0;
        // Any line starting with "crc" is held back unparsed, because whether it is the last is
        // known only when another line comes or finish is called. Its form is checked in finish.
        if (text.rfind("crc", 0) == 0) {
            crcLine = lineNo;
            crcText = text;
            crcBefore = before;
            return;
        }
    }
    if (!parseBodyLine(text, lineNo, demo, endSeen, readingCount, e)) note(e);
    if (problem.line == 0 && demo.keys.size() > MAX_DEMO_KEY_EVENTS)
        note({lineNo, "more than " + std::to_string(MAX_DEMO_KEY_EVENTS) + " key events"});
    if (problem.line == 0 && readingCount > MAX_DEMO_CLOCK_READINGS)
        note({lineNo, "more than " + std::to_string(MAX_DEMO_CLOCK_READINGS) + " clock readings"});
}

// Gives the final verdict and, on success, moves the demo out, so it is to be called once. The
// order of the tests decides the reason reported: checksum, then the first bad line, then what
// needs the whole demo. Input without any line passes as an empty key script.
bool DemoReader::finish(Demo& out, DemoError& error) {
    if (demo.hasHeader) {
        // The checksum first: a damaged demo is refused as such, not at the line it broke.
        Words words(crcText);
        std::string word, value, extra;
        uint32_t stated = 0;
        if (crcLine == 0 || !(words >> word >> value) || word != "crc" ||
            !parseHex8(value, stated) || (words >> extra))
            return fail(error, crcLine ? crcLine : lineNo,
                        "the last line is not \"crc HHHHHHHH\": the demo is cut short or damaged");
        if (crcBefore != stated)
            return fail(error, crcLine,
                        "crc " + value + ", but the lines before it give " + hex8(crcBefore) +
                            ": the demo is damaged or was changed");
    }
    if (problem.line != 0) {
        error = problem;
        return false;
    }
    if (demo.hasHeader) {
        if (!endSeen) return fail(error, crcLine, "the demo has no \"FRAME end\" line");
        // These loops catch keys and readings written before the end line with a later frame,
        // which parseBodyLine could not judge while the last frame was still unknown.
        for (const KeyEvent& k : demo.keys)
            if (k.frame > demo.lastFrame)
                return fail(error, crcLine,
                            "keys at frame " + std::to_string(k.frame) +
                                " after the end at frame " + std::to_string(demo.lastFrame));
        for (const auto& [frame, readings] : demo.clock)
            if (frame > demo.lastFrame)
                return fail(error, crcLine,
                            "clock readings at frame " + std::to_string(frame) +
                                " after the end at frame " + std::to_string(demo.lastFrame));
    }
    out = std::move(demo);
    return true;
}

bool parseDemo(const std::string& text, Demo& out, DemoError& error) {
    DemoReader reader;
    // A newline at the very end leaves start at the text's size and the loop stops, so no empty
    // line follows the crc line; such a line would count as one after it and make the demo
    // refused.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        bool newline = end != text.npos;
        if (!newline) end = text.size();
        reader.line(text.substr(start, end - start), newline);
        start = end + 1;
    }
    return reader.finish(out, error);
}

std::string madeByLine(const Demo& demo) {
    return demo.madeBy.empty() ? std::string() : std::string(MADE_BY) + demo.madeBy;
}

// Writes in an order parseDemo accepts: header, maker, frames, end, crc. It does not check the
// demo, so entries beyond lastFrame would be written and then refused on reading.
std::string writeDemo(const Demo& demo) {
    char header[128];
    // 17 significant digits are enough for strtod to give back exactly the same double, so a
    // replay starts its clock at the very value recorded.
    if (demo.clockRecorded)
        std::snprintf(header, sizeof header, "%s %d seed %llu clock recorded\n", HEADER_WORD,
                      DEMO_FORMAT, static_cast<unsigned long long>(demo.seed));
    else
        std::snprintf(header, sizeof header, "%s %d seed %llu clock virtual %.17g\n", HEADER_WORD,
                      DEMO_FORMAT, static_cast<unsigned long long>(demo.seed), demo.clockStart);
    std::string out = header;
    if (!demo.madeBy.empty()) out += madeByLine(demo) + "\n";

    // Events of the same frame are joined in their order, so appendKeyLines can name a key even
    // when its bytes came in separate events.
    std::map<long, std::vector<uint8_t>> keys;
    for (const KeyEvent& k : demo.keys)
        keys[k.frame].insert(keys[k.frame].end(), k.bytes.begin(), k.bytes.end());
    // The union of the frames that have anything to write, sorted by the set, so a frame with only
    // a checkpoint is not missed.
    std::set<long> frames;
    for (const auto& [f, b] : keys) frames.insert(f);
    for (const auto& [f, r] : demo.clock) frames.insert(f);
    for (const auto& [f, c] : demo.checkpoints) frames.insert(f);

    for (long frame : frames) {
        if (auto k = keys.find(frame); k != keys.end()) appendKeyLines(out, frame, k->second);
        // 20 readings become lines of 8, 8 and 4, which parseBodyLine joins again under the one
        // frame.
        if (auto c = demo.clock.find(frame); c != demo.clock.end())
            for (size_t i = 0; i < c->second.size(); i += READINGS_PER_LINE) {
                out += std::to_string(frame) + " clock";
                for (size_t j = i; j < c->second.size() && j < i + READINGS_PER_LINE; ++j)
                    out += " " + hex8(c->second[j]);
                out += '\n';
            }
        if (auto c = demo.checkpoints.find(frame); c != demo.checkpoints.end())
            out += std::to_string(frame) + " check " + hex8(c->second) + "\n";
    }
    out += std::to_string(demo.lastFrame) + " end\n";
    // The right side is worked out before out grows, so the checksum covers everything up to and
    // including the end line's newline, the same bytes DemoReader has counted when it meets the
    // crc line.
    out += "crc " + hex8(textCrc(out)) + "\n";
    return out;
}

bool isCheckpointFrame(long frame, long lastFrame) {
    // With a last frame of 200 these are 64, 128, 192 and 200; with 128 they are 64 and 128.
    return frame == lastFrame || (frame % DEMO_CHECK_EVERY == 0 && frame < lastFrame);
}
