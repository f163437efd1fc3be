// key_codes.cpp -- the one table from KeyboardEvent.code to set-1 make codes
#include "platform/web/key_codes.h"

namespace {
struct KeyCode {
    std::string_view code;
    uint8_t make;
    ScanKind kind;
};

constexpr ScanKind P = SCAN_PLAIN;
constexpr ScanKind E = SCAN_E0;

// Read like a 102-key keyboard: main block row by row, then the cursor block, then the keypad.
// E marks the keys sent after an E0h prefix. Pause is the page's own key (see pageKeyOf).
constexpr KeyCode KEYS[] = {
    // clang-format off
    {"Escape", 0x01, P},
    {"F1", 0x3B, P}, {"F2", 0x3C, P}, {"F3", 0x3D, P}, {"F4", 0x3E, P},
    {"F5", 0x3F, P}, {"F6", 0x40, P}, {"F7", 0x41, P}, {"F8", 0x42, P},
    {"F9", 0x43, P}, {"F10", 0x44, P}, {"F11", 0x57, P}, {"F12", 0x58, P},
    {"PrintScreen", 0x37, SCAN_PRINT_SCREEN}, {"ScrollLock", 0x46, P},

    {"Backquote", 0x29, P},
    {"Digit1", 0x02, P}, {"Digit2", 0x03, P}, {"Digit3", 0x04, P}, {"Digit4", 0x05, P},
    {"Digit5", 0x06, P}, {"Digit6", 0x07, P}, {"Digit7", 0x08, P}, {"Digit8", 0x09, P},
    {"Digit9", 0x0A, P}, {"Digit0", 0x0B, P},
    {"Minus", 0x0C, P}, {"Equal", 0x0D, P}, {"Backspace", 0x0E, P},

    {"Tab", 0x0F, P},
    {"KeyQ", 0x10, P}, {"KeyW", 0x11, P}, {"KeyE", 0x12, P}, {"KeyR", 0x13, P},
    {"KeyT", 0x14, P}, {"KeyY", 0x15, P}, {"KeyU", 0x16, P}, {"KeyI", 0x17, P},
    {"KeyO", 0x18, P}, {"KeyP", 0x19, P},
    {"BracketLeft", 0x1A, P}, {"BracketRight", 0x1B, P}, {"Backslash", 0x2B, P},

    {"CapsLock", 0x3A, P},
    {"KeyA", 0x1E, P}, {"KeyS", 0x1F, P}, {"KeyD", 0x20, P}, {"KeyF", 0x21, P},
    {"KeyG", 0x22, P}, {"KeyH", 0x23, P}, {"KeyJ", 0x24, P}, {"KeyK", 0x25, P},
    {"KeyL", 0x26, P}, {"Semicolon", 0x27, P}, {"Quote", 0x28, P},
    {"Enter", 0x1C, P},

    {"ShiftLeft", 0x2A, P}, {"IntlBackslash", 0x56, P},
    {"KeyZ", 0x2C, P}, {"KeyX", 0x2D, P}, {"KeyC", 0x2E, P}, {"KeyV", 0x2F, P},
    {"KeyB", 0x30, P}, {"KeyN", 0x31, P}, {"KeyM", 0x32, P},
    {"Comma", 0x33, P}, {"Period", 0x34, P}, {"Slash", 0x35, P},
    {"ShiftRight", 0x36, P},

    {"ControlLeft", 0x1D, P}, {"MetaLeft", 0x5B, E}, {"AltLeft", 0x38, P},
    {"Space", 0x39, P},
    {"AltRight", 0x38, E}, {"MetaRight", 0x5C, E}, {"ContextMenu", 0x5D, E},
    {"ControlRight", 0x1D, E},

    {"Insert", 0x52, E}, {"Home", 0x47, E}, {"PageUp", 0x49, E},
    {"Delete", 0x53, E}, {"End", 0x4F, E}, {"PageDown", 0x51, E},
    {"ArrowUp", 0x48, E}, {"ArrowLeft", 0x4B, E}, {"ArrowDown", 0x50, E},
    {"ArrowRight", 0x4D, E},

    {"NumLock", 0x45, P}, {"NumpadDivide", 0x35, E}, {"NumpadMultiply", 0x37, P},
    {"NumpadSubtract", 0x4A, P},
    {"Numpad7", 0x47, P}, {"Numpad8", 0x48, P}, {"Numpad9", 0x49, P},
    {"NumpadAdd", 0x4E, P},
    {"Numpad4", 0x4B, P}, {"Numpad5", 0x4C, P}, {"Numpad6", 0x4D, P},
    {"Numpad1", 0x4F, P}, {"Numpad2", 0x50, P}, {"Numpad3", 0x51, P},
    {"NumpadEnter", 0x1C, E},
    {"Numpad0", 0x52, P}, {"NumpadDecimal", 0x53, P},
    // clang-format on
};

} // namespace

const int WEB_KEY_COUNT = int(std::size(KEYS));

int webKeyOf(std::string_view code) {
    for (int k = 0; k < WEB_KEY_COUNT; ++k)
        if (KEYS[k].code == code) return k;
    return -1;
}

KeyBytes webKeyBytes(int key, bool pressed) {
    if (key < 0 || key >= WEB_KEY_COUNT) return {};
    return scanCodeBytes(KEYS[key].kind, KEYS[key].make, pressed);
}

PageKey pageKeyOf(std::string_view code, bool alt) {
    if (code == "F10") return PAGE_SCALING;
    if (code == "F11") return PAGE_FULLSCREEN;
    if (code == "F12") return PAGE_SCREENSHOT;
    if (code == "Pause" || code == "KeyP") return PAGE_PAUSE;
    if (code == "Enter" || code == "NumpadEnter") return alt ? PAGE_FULLSCREEN : PAGE_KEY_NONE;
    return PAGE_KEY_NONE;
}
