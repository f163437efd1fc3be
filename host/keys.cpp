// keys.cpp -- the one table of the keys: number, name and set-1 make code
#include "host/keys.h"

#include <array>
#include <strings.h>

namespace {
// One key of the table. The defaults let a row give only a number and a name, which makes a key
// that can be bound and named but has no code of its own.
struct KeyRow {
    KeyId id;
    const char* name;
    uint8_t make = 0;
    // Tells apart keys that share a make code: Up and Keypad 8 are both 48h, and only Up has the
    // E0h kind. Pause and Numlock share 45h in the same way, as do PrintScreen and Keypad * with
    // 37h.
    ScanKind kind = SCAN_NONE;
};

// Short names to keep the table's rows narrow. PrintScreen and Pause spell out their kinds, each
// being the only row of its kind.
constexpr ScanKind P = SCAN_PLAIN;
constexpr ScanKind E = SCAN_E0;

// In the order of the numbers; E marks the keys sent after an E0h prefix, and the rows without
// a code are keys the PC keyboard does not have. Names are unique, whatever their case.
constexpr KeyRow KEYS[] = {
    // clang-format off
    {4, "A", 0x1E, P},
    {5, "B", 0x30, P},
    {6, "C", 0x2E, P},
    {7, "D", 0x20, P},
    {8, "E", 0x12, P},
    {9, "F", 0x21, P},
    {10, "G", 0x22, P},
    {11, "H", 0x23, P},
    {12, "I", 0x17, P},
    {13, "J", 0x24, P},
    {14, "K", 0x25, P},
    {15, "L", 0x26, P},
    {16, "M", 0x32, P},
    {17, "N", 0x31, P},
    {18, "O", 0x18, P},
    {19, "P", 0x19, P},
    {20, "Q", 0x10, P},
    {21, "R", 0x13, P},
    {22, "S", 0x1F, P},
    {23, "T", 0x14, P},
    {24, "U", 0x16, P},
    {25, "V", 0x2F, P},
    {26, "W", 0x11, P},
    {27, "X", 0x2D, P},
    {28, "Y", 0x15, P},
    {29, "Z", 0x2C, P},
    {30, "1", 0x02, P},
    {31, "2", 0x03, P},
    {32, "3", 0x04, P},
    {33, "4", 0x05, P},
    {34, "5", 0x06, P},
    {35, "6", 0x07, P},
    {36, "7", 0x08, P},
    {37, "8", 0x09, P},
    {38, "9", 0x0A, P},
    {39, "0", 0x0B, P},
    {40, "Return", 0x1C, P},
    {41, "Escape", 0x01, P},
    {42, "Backspace", 0x0E, P},
    {43, "Tab", 0x0F, P},
    {44, "Space", 0x39, P},
    {45, "-", 0x0C, P},
    {46, "=", 0x0D, P},
    {47, "[", 0x1A, P},
    {48, "]", 0x1B, P},
    {49, "\\", 0x2B, P},
    {50, "#", 0x2B, P},
    {51, ";", 0x27, P},
    {52, "'", 0x28, P},
    {53, "`", 0x29, P},
    {54, ",", 0x33, P},
    {55, ".", 0x34, P},
    {56, "/", 0x35, P},
    {57, "CapsLock", 0x3A, P},
    {58, "F1", 0x3B, P},
    {59, "F2", 0x3C, P},
    {60, "F3", 0x3D, P},
    {61, "F4", 0x3E, P},
    {62, "F5", 0x3F, P},
    {63, "F6", 0x40, P},
    {64, "F7", 0x41, P},
    {65, "F8", 0x42, P},
    {66, "F9", 0x43, P},
    {67, "F10", 0x44, P},
    {68, "F11", 0x57, P},
    {69, "F12", 0x58, P},
    {70, "PrintScreen", 0x37, SCAN_PRINT_SCREEN},
    {71, "ScrollLock", 0x46, P},
    {72, "Pause", 0x45, SCAN_PAUSE},
    {73, "Insert", 0x52, E},
    {74, "Home", 0x47, E},
    {75, "PageUp", 0x49, E},
    {76, "Delete", 0x53, E},
    {77, "End", 0x4F, E},
    {78, "PageDown", 0x51, E},
    {79, "Right", 0x4D, E},
    {80, "Left", 0x4B, E},
    {81, "Down", 0x50, E},
    {82, "Up", 0x48, E},
    {83, "Numlock", 0x45, P},
    {84, "Keypad /", 0x35, E},
    {85, "Keypad *", 0x37, P},
    {86, "Keypad -", 0x4A, P},
    {87, "Keypad +", 0x4E, P},
    {88, "Keypad Enter", 0x1C, E},
    {89, "Keypad 1", 0x4F, P},
    {90, "Keypad 2", 0x50, P},
    {91, "Keypad 3", 0x51, P},
    {92, "Keypad 4", 0x4B, P},
    {93, "Keypad 5", 0x4C, P},
    {94, "Keypad 6", 0x4D, P},
    {95, "Keypad 7", 0x47, P},
    {96, "Keypad 8", 0x48, P},
    {97, "Keypad 9", 0x49, P},
    {98, "Keypad 0", 0x52, P},
    {99, "Keypad .", 0x53, P},
    {100, "", 0x56, P}, // the ISO keyboard's key beside Left Shift, which has no name
    {101, "Application", 0x5D, E},
    {102, "Power"},
    {103, "Keypad ="},
    {104, "F13"},
    {105, "F14"},
    {106, "F15"},
    {107, "F16"},
    {108, "F17"},
    {109, "F18"},
    {110, "F19"},
    {111, "F20"},
    {112, "F21"},
    {113, "F22"},
    {114, "F23"},
    {115, "F24"},
    {116, "Execute"},
    {117, "Help"},
    {118, "Menu"},
    {119, "Select"},
    {120, "Stop"},
    {121, "Again"},
    {122, "Undo"},
    {123, "Cut"},
    {124, "Copy"},
    {125, "Paste"},
    {126, "Find"},
    {127, "Mute"},
    {128, "VolumeUp"},
    {129, "VolumeDown"},
    {133, "Keypad ,"},
    {134, "Keypad = (AS400)"},
    {153, "AltErase"},
    {154, "SysReq"},
    {155, "Cancel"},
    {156, "Clear"},
    {157, "Prior"},
    {159, "Separator"},
    {160, "Out"},
    {161, "Oper"},
    {162, "Clear / Again"},
    {163, "CrSel"},
    {164, "ExSel"},
    {176, "Keypad 00"},
    {177, "Keypad 000"},
    {178, "ThousandsSeparator"},
    {179, "DecimalSeparator"},
    {180, "CurrencyUnit"},
    {181, "CurrencySubUnit"},
    {182, "Keypad ("},
    {183, "Keypad )"},
    {184, "Keypad {"},
    {185, "Keypad }"},
    {186, "Keypad Tab"},
    {187, "Keypad Backspace"},
    {188, "Keypad A"},
    {189, "Keypad B"},
    {190, "Keypad C"},
    {191, "Keypad D"},
    {192, "Keypad E"},
    {193, "Keypad F"},
    {194, "Keypad XOR"},
    {195, "Keypad ^"},
    {196, "Keypad %"},
    {197, "Keypad <"},
    {198, "Keypad >"},
    {199, "Keypad &"},
    {200, "Keypad &&"},
    {201, "Keypad |"},
    {202, "Keypad ||"},
    {203, "Keypad :"},
    {204, "Keypad #"},
    {205, "Keypad Space"},
    {206, "Keypad @"},
    {207, "Keypad !"},
    {208, "Keypad MemStore"},
    {209, "Keypad MemRecall"},
    {210, "Keypad MemClear"},
    {211, "Keypad MemAdd"},
    {212, "Keypad MemSubtract"},
    {213, "Keypad MemMultiply"},
    {214, "Keypad MemDivide"},
    {215, "Keypad +/-"},
    {216, "Keypad Clear"},
    {217, "Keypad ClearEntry"},
    {218, "Keypad Binary"},
    {219, "Keypad Octal"},
    {220, "Keypad Decimal"},
    {221, "Keypad Hexadecimal"},
    {224, "Left Ctrl", 0x1D, P},
    {225, "Left Shift", 0x2A, P},
    {226, "Left Alt", 0x38, P},
    {227, "Left GUI", 0x5B, E},
    {228, "Right Ctrl", 0x1D, E},
    {229, "Right Shift", 0x36, P},
    {230, "Right Alt", 0x38, E},
    {231, "Right GUI", 0x5C, E},
    {257, "ModeSwitch"},
    {258, "AudioNext"},
    {259, "AudioPrev"},
    {260, "AudioStop"},
    {261, "AudioPlay"},
    {262, "AudioMute"},
    {263, "MediaSelect"},
    {264, "WWW"},
    {265, "Mail"},
    {266, "Calculator"},
    {267, "Computer"},
    {268, "AC Search"},
    {269, "AC Home"},
    {270, "AC Back"},
    {271, "AC Forward"},
    {272, "AC Stop"},
    {273, "AC Refresh"},
    {274, "AC Bookmarks"},
    {275, "BrightnessDown"},
    {276, "BrightnessUp"},
    {277, "DisplaySwitch"},
    {278, "KBDIllumToggle"},
    {279, "KBDIllumDown"},
    {280, "KBDIllumUp"},
    {281, "Eject"},
    {282, "Sleep"},
    {283, "App1"},
    {284, "App2"},
    {285, "AudioRewind"},
    {286, "AudioFastForward"},
    {287, "SoftLeft"},
    {288, "SoftRight"},
    {289, "Call"},
    {290, "EndCall"},
    // clang-format on
};

// Turns the table round at compile time, from a key's number to its row. The numbers have gaps, so
// a row's position cannot be worked out from them: A, number 4, is row 0, and Keypad comma, number
// 133, is row 126 because 130 to 132 are missing. Row 0 is a real row, so -1 marks a number
// without one. A row numbered KEY_ID_LIMIT or above would index past the array and stop the build,
// while a number used twice would silently keep the later row.
constexpr std::array<int16_t, KEY_ID_LIMIT> rowIndex() {
    std::array<int16_t, KEY_ID_LIMIT> index{};
    index.fill(-1);
    for (size_t i = 0; i < std::size(KEYS); ++i) index[KEYS[i].id] = int16_t(i);
    return index;
}
// Being constexpr, it is ready before any code runs, so a lookup made while other globals are
// being set up works too.
constexpr auto ROW_OF_KEY = rowIndex();

// The row of a key, or null when there is none. A KeyId can hold values up to 65535, so the limit
// is checked before the index is read. Return, 40, gives row 36; 130 lies in a gap and 600 is past
// the limit, and both give null.
const KeyRow* rowOf(KeyId key) {
    return key < KEY_ID_LIMIT && ROW_OF_KEY[key] >= 0 ? &KEYS[ROW_OF_KEY[key]] : nullptr;
}
} // namespace

// A number without a row gives an empty KeyBytes here, while a row without a code goes through
// scanCodeBytes with SCAN_NONE. KeyTranslator counts a holder only when the result has bytes. Two
// keys may send the same ones: the backslash and # rows both have make code 2Bh.
KeyBytes keyEventBytes(KeyId key, bool pressed) {
    const KeyRow* k = rowOf(key);
    return k ? scanCodeBytes(k->kind, k->make, pressed) : KeyBytes{};
}

std::optional<KeyId> keyOfName(std::string_view name) {
    // Key 100 has an empty name in the table, so an empty request would otherwise match it.
    if (name.empty()) return std::nullopt;
    // The lengths are compared first because strncasecmp looks at no more than name.size()
    // characters: without that check "Keypad" would match "Keypad /". It also means the name needs
    // no terminating zero, which a string_view does not promise.
    for (const KeyRow& k : KEYS)
        if (name.size() == std::char_traits<char>::length(k.name) &&
            strncasecmp(name.data(), k.name, name.size()) == 0)
            return k.id;
    return std::nullopt;
}

// The text is a literal from the table, so the pointer stays valid for the whole run. Key 100 also
// gives "" although it has a make code, so an empty name does not prove that a key sends nothing.
const char* keyName(KeyId key) {
    const KeyRow* k = rowOf(key);
    return k ? k->name : "";
}

// Follows the table, so the order holds only while the rows stay sorted by number. The nameless
// key 100 is left out, and since names are unique each one listed leads back to its own key
// through keyOfName.
std::vector<std::string> keyNames() {
    std::vector<std::string> names;
    for (const KeyRow& k : KEYS)
        if (*k.name) names.emplace_back(k.name);
    return names;
}
