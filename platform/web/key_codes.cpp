// key_codes.cpp -- the one table from KeyboardEvent.code to the host's keys
#include "platform/web/key_codes.h"

namespace {
// Turns the browser's name for a physical key into the host's key number by searching one constant
// table. Names and numbers both stand for positions, so "KeyQ" gives 20 whatever letter the
// player's layout prints there. The table is built at compile time and never changes, so lookups
// need no setup and share no mutable state. Its order serves the reader only, since the search
// compares names and not places.
struct KeyCode {
    std::string_view code;
    KeyId key;
};

// Read like a 102-key keyboard: main block row by row, then the cursor block, then the keypad.
constexpr KeyCode KEYS[] = {
    // clang-format off
    {"Escape", 41},
    {"F1", 58}, {"F2", 59}, {"F3", 60}, {"F4", 61}, {"F5", 62}, {"F6", 63},
    {"F7", 64}, {"F8", 65}, {"F9", 66}, {"F10", 67}, {"F11", 68}, {"F12", 69},
    {"PrintScreen", 70}, {"ScrollLock", 71}, {"Pause", 72},

    {"Backquote", 53},
    {"Digit1", 30}, {"Digit2", 31}, {"Digit3", 32}, {"Digit4", 33}, {"Digit5", 34},
    {"Digit6", 35}, {"Digit7", 36}, {"Digit8", 37}, {"Digit9", 38}, {"Digit0", 39},
    {"Minus", 45}, {"Equal", 46}, {"Backspace", 42},

    {"Tab", 43},
    {"KeyQ", 20}, {"KeyW", 26}, {"KeyE", 8}, {"KeyR", 21}, {"KeyT", 23}, {"KeyY", 28},
    {"KeyU", 24}, {"KeyI", 12}, {"KeyO", 18}, {"KeyP", 19},
    {"BracketLeft", 47}, {"BracketRight", 48}, {"Backslash", 49},

    {"CapsLock", 57},
    {"KeyA", 4}, {"KeyS", 22}, {"KeyD", 7}, {"KeyF", 9}, {"KeyG", 10}, {"KeyH", 11},
    {"KeyJ", 13}, {"KeyK", 14}, {"KeyL", 15}, {"Semicolon", 51}, {"Quote", 52},
    {"Enter", 40},

    {"ShiftLeft", 225}, {"IntlBackslash", 100},
    {"KeyZ", 29}, {"KeyX", 27}, {"KeyC", 6}, {"KeyV", 25}, {"KeyB", 5}, {"KeyN", 17},
    {"KeyM", 16}, {"Comma", 54}, {"Period", 55}, {"Slash", 56},
    {"ShiftRight", 229},

    {"ControlLeft", 224}, {"MetaLeft", 227}, {"AltLeft", 226}, {"Space", 44},
    {"AltRight", 230}, {"MetaRight", 231}, {"ContextMenu", 101}, {"ControlRight", 228},

    {"Insert", 73}, {"Home", 74}, {"PageUp", 75},
    {"Delete", 76}, {"End", 77}, {"PageDown", 78},
    {"ArrowUp", 82}, {"ArrowLeft", 80}, {"ArrowDown", 81}, {"ArrowRight", 79},

    {"NumLock", 83}, {"NumpadDivide", 84}, {"NumpadMultiply", 85}, {"NumpadSubtract", 86},
    {"Numpad7", 95}, {"Numpad8", 96}, {"Numpad9", 97}, {"NumpadAdd", 87},
    {"Numpad4", 92}, {"Numpad5", 93}, {"Numpad6", 94},
    {"Numpad1", 89}, {"Numpad2", 90}, {"Numpad3", 91}, {"NumpadEnter", 88},
    {"Numpad0", 98}, {"NumpadDecimal", 99},
    // clang-format on
};
} // namespace

std::optional<KeyId> webKeyOf(std::string_view code) {
    // A linear search that stops at the first match, so if a code were listed twice the later
    // entry would never be reached. The comparison is exact and case-sensitive: "Digit1" gives 31,
    // "digit1" nothing.
    for (const KeyCode& k : KEYS)
        if (k.code == code) return k.key;
    // An empty optional and not a reserved number, so the caller has to tell an unlisted key apart
    // before using the result.
    return std::nullopt;
}
