// test_sdl_keys.cpp -- SDL scancodes to the set-1 bytes a PC keyboard sends, through the bindings
#include <gtest/gtest.h>
#include <vector>

#include "platform/sdl/key_table.h"

namespace {
// Widens the bytes to int so that the tables can compare them with plain integer lists. Entries
// past count are left out, so a key that sends nothing becomes an empty vector.
std::vector<int> bytesOf(const KeyBytes& b) {
    return {b.bytes.begin(), b.bytes.begin() + b.count};
}
std::vector<int> bytesOf(const KeyBytesList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.count; ++i)
        for (int v : bytesOf(list.items[size_t(i)])) out.push_back(v);
    return out;
}
} // namespace

// For ordinary keys the release is the press with bit 7 set in the last byte, 0x1E to 0x9E, while
// an 0xE0 prefix stays as it is. Print Screen lets go of its two codes in reverse order. Pause has
// its break bytes inside the press, so its release list is empty. The last row checks that a
// scancode out of range gives no bytes.
TEST(SdlKeys, PressAndReleaseBytes) {
    struct Case {
        SDL_Scancode key;
        std::vector<int> press, release;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
        {SDL_SCANCODE_A, {0x1E}, {0x9E}},
        {SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
        {SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
        {SDL_SCANCODE_F11, {0x57}, {0xD7}},
        {SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
        {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
        {SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
        // The separate cursor keys and the keypad's 8, 4, 6, 2 share make codes.
        {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
        {SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
        {SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
        {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
        {SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
        {SDL_SCANCODE_KP_2, {0x50}, {0xD0}},
        {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
        {SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
        {SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
        {SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}},
        {SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
        {SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
        {SDL_SCANCODE_MUTE, {}, {}}, // no such key on the PC keyboard
        {SDL_Scancode(SDL_NUM_SCANCODES + 3), {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytesOf(keyEventBytes(c.key, true)), c.press) << c.key;
        EXPECT_EQ(bytesOf(keyEventBytes(c.key, false)), c.release) << c.key;
    }
}

TEST(SdlKeys, TranslatorRepeatsReleasesOnlyHeldKeysAndLetsGoOnFocusLoss) {
    KeyTranslator t;
    EXPECT_EQ(bytesOf(t.release(SDL_SCANCODE_SPACE)), std::vector<int>{}); // never pressed
    EXPECT_EQ(bytesOf(t.press(SDL_SCANCODE_UP)), (std::vector<int>{0xE0, 0x48}));
    // The third argument marks an auto-repeat: the make bytes go out again, but the key is still
    // held once, so releaseAll below yields a single break for it.
    EXPECT_EQ(bytesOf(t.press(SDL_SCANCODE_UP, 0, true)), (std::vector<int>{0xE0, 0x48}));
    t.press(SDL_SCANCODE_SPACE);
    t.press(SDL_SCANCODE_A);
    // Mute has no bytes, so pressing it must add nothing to what releaseAll reports.
    t.press(SDL_SCANCODE_MUTE);
    std::vector<int> released;
    t.releaseAll([&](const KeyBytes& b) {
        for (int v : bytesOf(b)) released.push_back(v);
    });
    // The breaks come in ascending scancode order (A is 4, Space 44, Up 82), not in the order of
    // the presses, which was Up, Space, A.
    EXPECT_EQ(released, (std::vector<int>{0x9E, 0xB9, 0xE0, 0xC8}));    // A, Space, Up
    EXPECT_EQ(bytesOf(t.release(SDL_SCANCODE_UP)), std::vector<int>{}); // already let go
}

namespace {
constexpr uint16_t NONE = 0;
constexpr int A_FIRE = 1 << ACTION_FIRE, A_QUIT = 1 << ACTION_QUIT, A_PAUSE = 1 << ACTION_PAUSE,
              A_SHOT = 1 << ACTION_SCREENSHOT, A_FULL = 1 << ACTION_FULLSCREEN,
              A_SCALE = 1 << ACTION_SCALE, A_UP = 1 << ACTION_UP;

// One row of a key history. mod and repeat reach the translator on presses alone; a release row's
// mod is ignored, because release takes just the key.
struct KeyStep {
    bool down;
    SDL_Scancode key;
    uint16_t mod;
    std::vector<int> bytes;
    int actions;
    bool repeat = false;
};

// Assigning a list replaces that action's defaults, so Space no longer fires and F10 no longer
// scales. The empty list leaves screenshots without a key.
Bindings remapped() {
    Bindings b = defaultBindings();
    b.keys[ACTION_FIRE] = {{SDL_SCANCODE_LCTRL, 0}};
    b.keys[ACTION_UP] = {{SDL_SCANCODE_W, 0}};
    b.keys[ACTION_SCALE] = {{SDL_SCANCODE_S, CHORD_CTRL}};
    b.keys[ACTION_SCREENSHOT] = {};
    return b;
}

Bindings toggled() {
    Bindings b = defaultBindings();
    b.fire = FIRE_TOGGLE;
    return b;
}

// One translator lives through all the rows, so held keys and the fire latch carry over and the
// order of the rows matters.
void runKeySteps(const char* name, const Bindings& bindings, const std::vector<KeyStep>& steps) {
    KeyTranslator t(bindings);
    for (size_t i = 0; i < steps.size(); ++i) {
        const KeyStep& s = steps[i];
        KeyBytesList got = s.down ? t.press(s.key, s.mod, s.repeat) : t.release(s.key);
        EXPECT_EQ(bytesOf(got), s.bytes) << name << ", step " << i + 1;
        EXPECT_EQ(got.actions, s.actions) << name << ", step " << i + 1;
    }
}
} // namespace

TEST(SdlKeys, BoundKeysDoTheirActionsAndEveryOtherKeySendsItsOwnBytes) {
    // Space both fires and sends 0x39, while F10, F11 and F12 act without sending a byte. A
    // release follows what its press did, whatever the modifiers are by then: Return pressed with
    // Alt releases silently, Return pressed with Ctrl sends 0x9C.
    runKeySteps("today's keys", defaultBindings(),
                {
                    {true, SDL_SCANCODE_SPACE, NONE, {0x39}, A_FIRE},
                    {true, SDL_SCANCODE_SPACE, NONE, {0x39}, 0, true}, // a repeat: no action
                    {false, SDL_SCANCODE_SPACE, NONE, {0xB9}, 0},
                    {true, SDL_SCANCODE_ESCAPE, NONE, {0x01}, A_QUIT},
                    {true, SDL_SCANCODE_F10, NONE, {}, A_SCALE},
                    {true, SDL_SCANCODE_F10, NONE, {}, 0, true},
                    {false, SDL_SCANCODE_F10, NONE, {}, 0},
                    {true, SDL_SCANCODE_F11, NONE, {}, A_FULL},
                    {true, SDL_SCANCODE_F12, KMOD_LSHIFT, {}, A_SHOT},
                    {true, SDL_SCANCODE_RETURN, KMOD_LALT, {}, A_FULL},
                    {false, SDL_SCANCODE_RETURN, NONE, {}, 0},
                    {true, SDL_SCANCODE_KP_ENTER, KMOD_RALT, {}, A_FULL},
                    {true, SDL_SCANCODE_RETURN, KMOD_LCTRL, {0x1C}, 0},
                    {false, SDL_SCANCODE_RETURN, KMOD_LALT, {0x9C}, 0}, // as its press did
                    {true, SDL_SCANCODE_PAUSE, NONE, {}, A_PAUSE},
                    {true, SDL_SCANCODE_P, NONE, {}, A_PAUSE},
                    {true, SDL_SCANCODE_KP_8, NONE, {0x48}, 0}, // the number pad still steers
                    {true, SDL_SCANCODE_F9, NONE, {0x43}, 0},
                });
    // W and the unbound Up key both send 0xE0 0x48. Letting go of W must stay silent while Up is
    // down, or the game would see the key rise too early; the last holder sends the break.
    runKeySteps("remapped", remapped(),
                {
                    {true, SDL_SCANCODE_LCTRL, NONE, {0x39}, A_FIRE},
                    {false, SDL_SCANCODE_LCTRL, NONE, {0xB9}, 0},
                    {true, SDL_SCANCODE_SPACE, NONE, {0x39}, 0}, // unbound: its own bytes
                    {false, SDL_SCANCODE_SPACE, NONE, {0xB9}, 0},
                    {true, SDL_SCANCODE_W, NONE, {0xE0, 0x48}, A_UP},
                    {true, SDL_SCANCODE_UP, NONE, {0xE0, 0x48}, 0},
                    {false, SDL_SCANCODE_W, NONE, {}, 0}, // Up still holds the key
                    {false, SDL_SCANCODE_UP, NONE, {0xE0, 0xC8}, 0},
                    {true, SDL_SCANCODE_F10, NONE, {0x44}, 0},
                    {true, SDL_SCANCODE_S, NONE, {0x1F}, 0},
                    {false, SDL_SCANCODE_S, NONE, {0x9F}, 0},
                    {true, SDL_SCANCODE_S, KMOD_RCTRL, {}, A_SCALE},
                    {true, SDL_SCANCODE_F12, NONE, {0x58}, 0}, // screenshot bound to nothing
                });
    // The first press sends the make and the second the break, with silent releases between them.
    // A repeat must not flip the latch, or holding Space would switch the fire on and off.
    runKeySteps("fire toggles", toggled(),
                {
                    {true, SDL_SCANCODE_SPACE, NONE, {0x39}, A_FIRE},
                    {true, SDL_SCANCODE_SPACE, NONE, {}, 0, true},
                    {false, SDL_SCANCODE_SPACE, NONE, {}, 0}, // still firing
                    {true, SDL_SCANCODE_UP, NONE, {0xE0, 0x48}, A_UP},
                    {true, SDL_SCANCODE_SPACE, NONE, {0xB9}, A_FIRE},
                    {false, SDL_SCANCODE_SPACE, NONE, {}, 0},
                    {true, SDL_SCANCODE_SPACE, NONE, {0x39}, A_FIRE},
                });
}

TEST(SdlKeys, FocusLossLetsGoOfTheFireLatch) {
    KeyTranslator t(toggled());
    // After this pair Space is physically up, yet the latch still holds 0x39 down for the game.
    // releaseAll has to send that break too, not just those of keys under a finger.
    t.press(SDL_SCANCODE_SPACE);
    t.release(SDL_SCANCODE_SPACE);
    std::vector<int> released;
    t.releaseAll([&](const KeyBytes& b) {
        for (int v : bytesOf(b)) released.push_back(v);
    });
    EXPECT_EQ(released, std::vector<int>{0xB9});
    // Had the latch outlived releaseAll, this press would count as the second one and send 0xB9.
    EXPECT_EQ(bytesOf(t.press(SDL_SCANCODE_SPACE)), std::vector<int>{0x39}); // on again
}
