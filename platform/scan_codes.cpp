// scan_codes.cpp -- the byte sequences of a press and a release in scan code set 1
#include "platform/scan_codes.h"

#include <initializer_list>

namespace {
KeyBytes bytesOf(std::initializer_list<uint8_t> list) {
    KeyBytes b;
    for (uint8_t v : list) b.bytes[b.count++] = v;
    return b;
}
} // namespace

KeyBytes scanCodeBytes(ScanKind kind, uint8_t make, bool pressed) {
    uint8_t code = pressed ? make : uint8_t(make | 0x80);
    switch (kind) {
    case SCAN_NONE:
        return {};
    case SCAN_PLAIN:
        return bytesOf({code});
    case SCAN_E0:
        return bytesOf({0xE0, code});
    // Print Screen arrives wrapped in a fake Left Shift, as the keyboard sends it.
    case SCAN_PRINT_SCREEN:
        return pressed ? bytesOf({0xE0, 0x2A, 0xE0, 0x37}) : bytesOf({0xE0, 0xB7, 0xE0, 0xAA});
    // Pause sends press and release together on the press and nothing on the release.
    case SCAN_PAUSE:
        return pressed ? bytesOf({0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}) : KeyBytes{};
    }
    return {};
}
