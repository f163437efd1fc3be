// key_table.cpp -- the one table from SDL scancodes to set-1 make codes, and the translator
#include "platform/sdl/key_table.h"

#include <bit>

namespace {
// Turns key presses into keyboard bytes in two stages: a table indexed by scancode gives a key's
// code, and KeyTranslator decides which key a press stands for. A press looks up its action, takes
// hold of the resulting key and records what it did in pressedAs; repeats and the release follow
// that record instead of looking the action up again. Keyboard, pads and the fire latch all go
// through hold and letGo, which share one count per key.
struct KeyCode {
    SDL_Scancode scancode;
    uint8_t make;
    ScanKind kind;
};

constexpr ScanKind P = SCAN_PLAIN;
constexpr ScanKind E = SCAN_E0;

// Read like a 102-key keyboard: main block row by row, then the cursor block, then the keypad.
// E marks the keys sent after an E0h prefix.
constexpr KeyCode KEYS[] = {
    // clang-format off
    {SDL_SCANCODE_ESCAPE, 0x01, P},
    {SDL_SCANCODE_F1, 0x3B, P}, {SDL_SCANCODE_F2, 0x3C, P},
    {SDL_SCANCODE_F3, 0x3D, P}, {SDL_SCANCODE_F4, 0x3E, P},
    {SDL_SCANCODE_F5, 0x3F, P}, {SDL_SCANCODE_F6, 0x40, P},
    {SDL_SCANCODE_F7, 0x41, P}, {SDL_SCANCODE_F8, 0x42, P},
    {SDL_SCANCODE_F9, 0x43, P}, {SDL_SCANCODE_F10, 0x44, P},
    {SDL_SCANCODE_F11, 0x57, P}, {SDL_SCANCODE_F12, 0x58, P},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, SCAN_PRINT_SCREEN},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, P},
    {SDL_SCANCODE_PAUSE, 0x45, SCAN_PAUSE},

    {SDL_SCANCODE_GRAVE, 0x29, P},
    {SDL_SCANCODE_1, 0x02, P}, {SDL_SCANCODE_2, 0x03, P},
    {SDL_SCANCODE_3, 0x04, P}, {SDL_SCANCODE_4, 0x05, P},
    {SDL_SCANCODE_5, 0x06, P}, {SDL_SCANCODE_6, 0x07, P},
    {SDL_SCANCODE_7, 0x08, P}, {SDL_SCANCODE_8, 0x09, P},
    {SDL_SCANCODE_9, 0x0A, P}, {SDL_SCANCODE_0, 0x0B, P},
    {SDL_SCANCODE_MINUS, 0x0C, P}, {SDL_SCANCODE_EQUALS, 0x0D, P},
    {SDL_SCANCODE_BACKSPACE, 0x0E, P},

    {SDL_SCANCODE_TAB, 0x0F, P},
    {SDL_SCANCODE_Q, 0x10, P}, {SDL_SCANCODE_W, 0x11, P},
    {SDL_SCANCODE_E, 0x12, P}, {SDL_SCANCODE_R, 0x13, P},
    {SDL_SCANCODE_T, 0x14, P}, {SDL_SCANCODE_Y, 0x15, P},
    {SDL_SCANCODE_U, 0x16, P}, {SDL_SCANCODE_I, 0x17, P},
    {SDL_SCANCODE_O, 0x18, P}, {SDL_SCANCODE_P, 0x19, P},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, P}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B, P},
    {SDL_SCANCODE_BACKSLASH, 0x2B, P},

    {SDL_SCANCODE_CAPSLOCK, 0x3A, P},
    {SDL_SCANCODE_A, 0x1E, P}, {SDL_SCANCODE_S, 0x1F, P},
    {SDL_SCANCODE_D, 0x20, P}, {SDL_SCANCODE_F, 0x21, P},
    {SDL_SCANCODE_G, 0x22, P}, {SDL_SCANCODE_H, 0x23, P},
    {SDL_SCANCODE_J, 0x24, P}, {SDL_SCANCODE_K, 0x25, P},
    {SDL_SCANCODE_L, 0x26, P}, {SDL_SCANCODE_SEMICOLON, 0x27, P},
    {SDL_SCANCODE_APOSTROPHE, 0x28, P}, {SDL_SCANCODE_NONUSHASH, 0x2B, P},
    {SDL_SCANCODE_RETURN, 0x1C, P},

    {SDL_SCANCODE_LSHIFT, 0x2A, P}, {SDL_SCANCODE_NONUSBACKSLASH, 0x56, P},
    {SDL_SCANCODE_Z, 0x2C, P}, {SDL_SCANCODE_X, 0x2D, P},
    {SDL_SCANCODE_C, 0x2E, P}, {SDL_SCANCODE_V, 0x2F, P},
    {SDL_SCANCODE_B, 0x30, P}, {SDL_SCANCODE_N, 0x31, P},
    {SDL_SCANCODE_M, 0x32, P}, {SDL_SCANCODE_COMMA, 0x33, P},
    {SDL_SCANCODE_PERIOD, 0x34, P}, {SDL_SCANCODE_SLASH, 0x35, P},
    {SDL_SCANCODE_RSHIFT, 0x36, P},

    {SDL_SCANCODE_LCTRL, 0x1D, P}, {SDL_SCANCODE_LGUI, 0x5B, E},
    {SDL_SCANCODE_LALT, 0x38, P}, {SDL_SCANCODE_SPACE, 0x39, P},
    {SDL_SCANCODE_RALT, 0x38, E}, {SDL_SCANCODE_RGUI, 0x5C, E},
    {SDL_SCANCODE_APPLICATION, 0x5D, E}, {SDL_SCANCODE_RCTRL, 0x1D, E},

    {SDL_SCANCODE_INSERT, 0x52, E}, {SDL_SCANCODE_HOME, 0x47, E},
    {SDL_SCANCODE_PAGEUP, 0x49, E},
    {SDL_SCANCODE_DELETE, 0x53, E}, {SDL_SCANCODE_END, 0x4F, E},
    {SDL_SCANCODE_PAGEDOWN, 0x51, E},
    {SDL_SCANCODE_UP, 0x48, E},
    {SDL_SCANCODE_LEFT, 0x4B, E}, {SDL_SCANCODE_DOWN, 0x50, E},
    {SDL_SCANCODE_RIGHT, 0x4D, E},

    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, P}, {SDL_SCANCODE_KP_DIVIDE, 0x35, E},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, P}, {SDL_SCANCODE_KP_MINUS, 0x4A, P},
    {SDL_SCANCODE_KP_7, 0x47, P}, {SDL_SCANCODE_KP_8, 0x48, P},
    {SDL_SCANCODE_KP_9, 0x49, P}, {SDL_SCANCODE_KP_PLUS, 0x4E, P},
    {SDL_SCANCODE_KP_4, 0x4B, P}, {SDL_SCANCODE_KP_5, 0x4C, P},
    {SDL_SCANCODE_KP_6, 0x4D, P},
    {SDL_SCANCODE_KP_1, 0x4F, P}, {SDL_SCANCODE_KP_2, 0x50, P},
    {SDL_SCANCODE_KP_3, 0x51, P}, {SDL_SCANCODE_KP_ENTER, 0x1C, E},
    {SDL_SCANCODE_KP_0, 0x52, P}, {SDL_SCANCODE_KP_PERIOD, 0x53, P},
    // clang-format on
};

// Builds the direct lookup at compile time. Slots are first filled with SCAN_NONE, so a scancode
// missing from KEYS is still valid to look up; if KEYS listed one twice, the later entry would
// win.
constexpr std::array<KeyCode, SDL_NUM_SCANCODES> byScancode() {
    std::array<KeyCode, SDL_NUM_SCANCODES> t{};
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) t[sc] = {SDL_Scancode(sc), 0, SCAN_NONE};
    for (const KeyCode& k : KEYS) t[k.scancode] = k;
    return t;
}
constexpr auto KEY_CODES = byScancode();

} // namespace

KeyBytes keyEventBytes(SDL_Scancode scancode, bool pressed) {
    // SDL's value is used as an array index below, so one out of range must stop here.
    if (int(scancode) < 0 || int(scancode) >= SDL_NUM_SCANCODES) return {};
    const KeyCode& k = KEY_CODES[scancode];
    return scanCodeBytes(k.kind, k.make, pressed);
}

// Empty byte sets take no slot, so callers can pass on a result unchecked. Beyond MAX_KEY_CHANGES
// entries are dropped.
void addBytes(KeyBytesList& list, const KeyBytes& b) {
    if (b.count && list.count < MAX_KEY_CHANGES) list.items[size_t(list.count++)] = b;
}

// The array's order must match the numbering of the game actions. Any other number gives
// SDL_SCANCODE_UNKNOWN, which has no entry in KEYS and so no bytes.
SDL_Scancode gameKeyOf(int action) {
    constexpr SDL_Scancode GAME_KEYS[GAME_ACTION_COUNT] = {
        SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,  SDL_SCANCODE_LEFT,
        SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE,
    };
    return action >= 0 && action < GAME_ACTION_COUNT ? GAME_KEYS[action] : SDL_SCANCODE_UNKNOWN;
}

static bool known(SDL_Scancode scancode) {
    return int(scancode) >= 0 && int(scancode) < SDL_NUM_SCANCODES;
}

// Left and right modifiers fall together into one bit; lock states such as Num Lock are left out
// and so cannot affect a chord.
static uint8_t chordModifiersOf(uint16_t sdlModifiers) {
    return uint8_t(((sdlModifiers & KMOD_CTRL) ? CHORD_CTRL : 0) |
                   ((sdlModifiers & KMOD_SHIFT) ? CHORD_SHIFT : 0) |
                   ((sdlModifiers & KMOD_ALT) ? CHORD_ALT : 0) |
                   ((sdlModifiers & KMOD_GUI) ? CHORD_GUI : 0));
}

// Flattens the bindings into one list in action order, which settles ties in actionOf.
KeyTranslator::KeyTranslator(const Bindings& bindings) : fire(bindings.fire) {
    pressedAs.fill(NOT_PRESSED);
    for (int a = 0; a < ACTION_COUNT; ++a)
        for (const KeyChord& c : bindings.keys[size_t(a)]) chords.push_back({c, uint8_t(a)});
}

// Returns -1 when nothing matches. With a key bound both plain and with Ctrl, holding Ctrl+Shift
// matches both, and Ctrl wins by 1 modifier to 0; holding Shift alone leaves only the plain chord.
int KeyTranslator::actionOf(SDL_Scancode scancode, uint16_t modifiers) const {
    uint8_t held = chordModifiersOf(modifiers);
    int best = -1, bestCount = -1;
    for (const BoundChord& b : chords) {
        // Only the chord's own modifiers must be held; extra ones do not rule it out.
        if (b.chord.scancode != int(scancode) || (b.chord.modifiers & ~held) != 0) continue;
        int count = std::popcount(b.chord.modifiers);
        // Strictly greater, so among equals the lowest action number stays.
        if (count > bestCount) {
            best = b.action;
            bestCount = count;
        }
    }
    return best;
}

// A second holder sends the make again, like a repeat.
KeyBytes KeyTranslator::hold(SDL_Scancode key) {
    KeyBytes b = keyEventBytes(key, true);
    // Counted only if the key has bytes, which also keeps an out-of-range key from indexing the
    // array.
    if (b.count) ++holders[key];
    return b;
}

// With two holders the count goes 2 to 1 and sends nothing, then 1 to 0 and sends the break. A key
// at zero is left alone, since the unsigned count would wrap to 255.
KeyBytes KeyTranslator::letGo(SDL_Scancode key) {
    if (!known(key) || holders[key] == 0) return {};
    return --holders[key] ? KeyBytes{} : keyEventBytes(key, false);
}

KeyBytesList KeyTranslator::press(SDL_Scancode scancode, uint16_t modifiers, bool repeat) {
    KeyBytesList out;
    if (!known(scancode)) return out;
    uint8_t& as = pressedAs[scancode];
    // A repeat repeats what the press did: the same key's make again, no action twice.
    if (as != NOT_PRESSED) {
        // These bytes come straight from keyEventBytes, not from hold: a repeat that raised the
        // count would need more releases than the one that comes.
        if (as == OWN_KEY)
            addBytes(out, keyEventBytes(scancode, true));
        else if (as < GAME_ACTION_COUNT && !(as == ACTION_FIRE && fire == FIRE_TOGGLE))
            addBytes(out, keyEventBytes(gameKeyOf(as), true));
        return out;
    }
    int action = actionOf(scancode, modifiers);
    // A key held since before the window had focus is heard from its first repeat, but a
    // repeat never starts a window action or flips the fire latch.
    bool oncePerPress =
        action >= GAME_ACTION_COUNT || (action == ACTION_FIRE && fire == FIRE_TOGGLE);
    // Leaves pressedAs untouched, so further repeats are ignored here as well and the release
    // sends nothing.
    if (repeat && oncePerPress) return out;
    if (action < 0) {
        KeyBytes b = hold(scancode);
        // A key without bytes was not counted by hold, so it stays unrecorded and its release has
        // nothing to undo.
        if (b.count) as = OWN_KEY;
        addBytes(out, b);
        return out;
    }
    as = uint8_t(action);
    // Game actions are reported here too, not just the window's: action 4 gives 0x10. The type
    // leaves room for action numbers up to 15.
    out.actions = uint16_t(1u << action);
    if (action == ACTION_FIRE && fire == FIRE_TOGGLE)
        addBytes(out, toggleFire());
    else if (action < GAME_ACTION_COUNT)
        addBytes(out, hold(gameKeyOf(action)));
    return out;
}

// Works from the recorded press, so letting go of Ctrl before the key still releases what the
// chord held. Window actions and a toggled fire hold nothing through the key, so they send no
// bytes.
KeyBytesList KeyTranslator::release(SDL_Scancode scancode) {
    KeyBytesList out;
    if (!known(scancode) || pressedAs[scancode] == NOT_PRESSED) return out;
    uint8_t as = pressedAs[scancode];
    pressedAs[scancode] = NOT_PRESSED;
    if (as == OWN_KEY)
        addBytes(out, letGo(scancode));
    else if (as < GAME_ACTION_COUNT && !(as == ACTION_FIRE && fire == FIRE_TOGGLE))
        addBytes(out, letGo(gameKeyOf(as)));
    return out;
}

// Each call adds a holder and needs its own padLetGo, or the key stays down for the game.
KeyBytes KeyTranslator::padHold(SDL_Scancode scancode) {
    return hold(scancode);
}

KeyBytes KeyTranslator::padLetGo(SDL_Scancode scancode) {
    return letGo(scancode);
}

// The latch counts as one holder of Space. The first press takes the count from 0 to 1 and sends
// the make, the next takes it back to 0 and sends the break; if another control still holds Space,
// the break waits for that one.
KeyBytes KeyTranslator::toggleFire() {
    fireLatched = !fireLatched;
    return fireLatched ? hold(SDL_SCANCODE_SPACE) : letGo(SDL_SCANCODE_SPACE);
}
