// key_script.cpp -- parsing key scripts into keyboard bytes
#include "app/key_script.h"

#include <cerrno>
#include <cstring>
#include <sstream>

// Turns key scripts into frame-stamped keyboard bytes, and builds one ready-made flight in the
// same form. Both script readers, from a string or from a stream, feed parseKeyLine line by line;
// it appends to out, and the first bad line stops the reading with the events before it left in
// out. Key names become bytes through one small table here.
std::vector<uint8_t> namedKeyBytes(const std::string& name, bool down) {
    struct Named {
        const char* name;
        uint8_t make;
        bool extended;
    };
    static constexpr Named keys[] = {
        {"esc", 0x01, false}, {"space", 0x39, false}, {"up", 0x48, true},
        {"down", 0x50, true}, {"left", 0x4B, true},   {"right", 0x4D, true},
    };
    for (const Named& k : keys) {
        if (name != k.name) continue;
        std::vector<uint8_t> bytes;
        if (k.extended) bytes.push_back(0xE0);
        // A release is the make code with bit 7 set: up is E0 48 pressed and E0 C8 released.
        bytes.push_back(down ? k.make : uint8_t(k.make | 0x80));
        return bytes;
    }
    return {};
}

namespace {
// One line of a script, its comment still on; false with error set when it is not an event.
bool parseKeyLine(std::string line, long lineNo, std::vector<KeyEvent>& out, std::string& error) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string frameText, key, action, extra;
    // A blank line, or one that was all comment, is no event and no error.
    if (!(words >> frameText)) return true;
    auto fail = [&] {
        error = "line " + std::to_string(lineNo) + ": " + line;
        return false;
    };
    long frame = 0;
    try {
        std::size_t used = 0;
        frame = std::stol(frameText, &used);
        // stol stops at the first character that is no digit, so used catches 12x; a number too
        // big for a long throws and fails as well.
        if (used != frameText.size() || frame < 1) return fail();
    } catch (...) { return fail(); }
    if (!(words >> key)) return fail();
    // A raw line gives one byte and takes no down or up, so an extended key needs two lines, 0xE0
    // first.
    if (key.size() > 2 && key[0] == '0' && (key[1] == 'x' || key[1] == 'X')) {
        if (words >> extra) return fail();
        try {
            std::size_t used = 0;
            unsigned long b = std::stoul(key.substr(2), &used, 16);
            if (used != key.size() - 2 || b > 0xFF) return fail();
            out.push_back({frame, {uint8_t(b)}});
        } catch (...) { return fail(); }
        return true;
    }
    if (!(words >> action) || (action != "down" && action != "up") || (words >> extra))
        return fail();
    std::vector<uint8_t> bytes = namedKeyBytes(key, action == "down");
    if (bytes.empty()) return fail();
    out.push_back({frame, bytes});
    return true;
}
} // namespace

bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (long lineNo = 1; std::getline(in, line); ++lineNo)
        if (!parseKeyLine(line, lineNo, out, error)) return false;
    return true;
}

bool readKeyScript(std::FILE* in, std::vector<KeyEvent>& out, std::string& error) {
    std::string line;
    long lineNo = 1;
    for (int c; (c = std::getc(in)) != EOF;) {
        if (c != '\n') {
            // Tested before the push, so 4096 bytes pass and the 4097th is refused without being
            // stored.
            if (line.size() == MAX_KEY_LINE) {
                error = "line " + std::to_string(lineNo) + ": longer than " +
                        std::to_string(MAX_KEY_LINE) + " bytes";
                return false;
            }
            line.push_back(char(c));
            continue;
        }
        if (!parseKeyLine(line, lineNo, out, error)) return false;
        if (out.size() > MAX_KEY_EVENTS) {
            error = "line " + std::to_string(lineNo) + ": more than " +
                    std::to_string(MAX_KEY_EVENTS) + " events";
            return false;
        }
        line.clear();
        ++lineNo;
    }
    if (std::ferror(in)) {
        error = std::strerror(errno ? errno : EIO);
        return false;
    }
    // A last line without its newline is still parsed.
    return line.empty() || parseKeyLine(line, lineNo, out, error);
}

std::vector<KeyEvent> weavingFlight(long frames) {
    std::vector<KeyEvent> ev;
    ev.push_back({1, namedKeyBytes("space", true)});
    // The vertical direction turns every 90 frames: down from 1, up from 91, down from 181. The
    // opposite key is released first.
    for (long f = 1; f < frames; f += 90) {
        bool goingDown = (f / 90) % 2 == 0;
        ev.push_back({f, namedKeyBytes(goingDown ? "up" : "down", false)});
        ev.push_back({f, namedKeyBytes(goingDown ? "down" : "up", true)});
    }
    for (long f = 1; f < frames; f += 400) {
        bool right = (f / 400) % 2 == 0;
        ev.push_back({f, namedKeyBytes(right ? "left" : "right", false)});
        ev.push_back({f, namedKeyBytes(right ? "right" : "left", true)});
        // Right is pressed at frame 1 and released at 151, left at 401 and 551. The list is not in
        // frame order, and this release may lie past the end: 551 when frames is 500.
        ev.push_back({f + 150, namedKeyBytes(right ? "right" : "left", false)});
    }
    ev.push_back({frames, namedKeyBytes("esc", true)});
    return ev;
}
