// key_script.cpp -- named keys and the bytes a keyboard sends for them
#include "demo/key_script.h"

namespace {
// Translates between key names and keyboard bytes in both directions from one table, and builds a
// scripted flight out of those names.
struct Named {
    const char* name;
    uint8_t make;
    bool extended;
};
constexpr Named KEYS[] = {
    {"esc", 0x01, false}, {"space", 0x39, false}, {"up", 0x48, true},
    {"down", 0x50, true}, {"left", 0x4B, true},   {"right", 0x4D, true},
};
constexpr uint8_t EXTENDED_PREFIX = 0xE0;
} // namespace

std::vector<uint8_t> namedKeyBytes(const std::string& name, bool down) {
    for (const Named& k : KEYS) {
        if (name != k.name) continue;
        std::vector<uint8_t> bytes;
        if (k.extended) bytes.push_back(EXTENDED_PREFIX);
        // A release is the make code with the top bit set: "up" is E0 48 when pressed and E0 C8
        // when released.
        bytes.push_back(down ? k.make : uint8_t(k.make | 0x80));
        return bytes;
    }
    return {};
}

NamedKeyMatch namedKeyAt(const std::vector<uint8_t>& bytes, size_t at) {
    if (at >= bytes.size()) return {};
    // A prefix that is the last byte has no code after it, so it is looked up as a plain byte,
    // matches nothing and gives length 0.
    bool prefixed = bytes[at] == EXTENDED_PREFIX && at + 1 < bytes.size();
    uint8_t code = prefixed ? bytes[at + 1] : bytes[at];
    for (const Named& k : KEYS)
        if (k.extended == prefixed && (code & 0x7F) == k.make)
            return {k.name, (code & 0x80) == 0, prefixed ? 2u : 1u};
    return {};
}

std::vector<KeyEvent> weavingFlight(long frames) {
    std::vector<KeyEvent> ev;
    ev.push_back({1, namedKeyBytes("space", true)});
    // Legs last 90 frames: down from frame 1, up from 91, down again from 181. The opposite key is
    // released first, so the two are not held together.
    for (long f = 1; f < frames; f += 90) {
        bool goingDown = (f / 90) % 2 == 0;
        ev.push_back({f, namedKeyBytes(goingDown ? "up" : "down", false)});
        ev.push_back({f, namedKeyBytes(goingDown ? "down" : "up", true)});
    }
    for (long f = 1; f < frames; f += 400) {
        bool right = (f / 400) % 2 == 0;
        ev.push_back({f, namedKeyBytes(right ? "left" : "right", false)});
        ev.push_back({f, namedKeyBytes(right ? "right" : "left", true)});
        // Right is held for frames 1 to 150 and left from 401. This release can fall after the
        // closing Escape, and the list is not sorted by frame.
        ev.push_back({f + 150, namedKeyBytes(right ? "right" : "left", false)});
    }
    ev.push_back({frames, namedKeyBytes("esc", true)});
    return ev;
}
