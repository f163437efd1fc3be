// scan_codes.h -- what a PC keyboard sends for one press or release of a key (scan code set 1)
//
// Each key has one make code; its break is make + 80h, and the extended keys (the separate
// cursor block among them) send E0h first. Two keys send sequences of their own. Every backend
// turns its host's key events into these bytes for the keyboard vector.
#pragma once

#include <array>
#include <cstdint>

enum ScanKind : uint8_t { SCAN_NONE, SCAN_PLAIN, SCAN_E0, SCAN_PRINT_SCREEN, SCAN_PAUSE };

// Up to six bytes: Pause sends E1 1D 45 E1 9D C5.
struct KeyBytes {
    uint8_t count = 0;
    std::array<uint8_t, 6> bytes{};
};

// The bytes for one press or release of a key of that kind and make code; none for SCAN_NONE.
KeyBytes scanCodeBytes(ScanKind kind, uint8_t make, bool pressed);
