// test_keys.cpp -- the keys' names and set-1 bytes, and keys through the bindings
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "host/key_translator.h"

namespace {
// An unknown name is recorded as a failure and becomes key 0, so the test runs on and reports its
// other cases too.
KeyId K(const char* name) {
    std::optional<KeyId> k = keyOfName(name);
    EXPECT_TRUE(k) << name;
    return k.value_or(0);
}

// Copies just the first count bytes, so whatever the fixed array holds past them never enters a
// comparison.
std::vector<int> bytesOf(const KeyBytes& b) {
    return {b.bytes.begin(), b.bytes.begin() + b.count};
}
// Joins the items' bytes in sending order; where one item ends and the next begins is not
// compared.
std::vector<int> bytesOf(const KeyBytesList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.count; ++i)
        for (int v : bytesOf(list.items[size_t(i)])) out.push_back(v);
    return out;
}
} // namespace

// Every name a binding could use before the keys had a table of their own, in the order
// --list-keys printed them, with the bytes each sent.
TEST(Keys, TheTableHoldsEveryNameWithItsBytes) {
    std::ifstream in(ZARKO_SOURCE_DIR "/tests/fixtures/keys.txt");
    ASSERT_TRUE(in);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // Each fixture line is a name, a tab, then hex bytes. The split is at the tab because
        // names such as "Left Ctrl" contain spaces, and a line without a tab would make the substr
        // below throw.
        std::string name = line.substr(0, line.find('\t'));
        std::string bytes, got;
        std::istringstream hex(line.substr(name.size() + 1));
        // Rejoins the bytes with single spaces, the form got is built in, so spacing in the
        // fixture does not matter.
        for (std::string b; hex >> b;) bytes += (bytes.empty() ? "" : " ") + b;
        KeyBytes b = keyEventBytes(K(name.c_str()), true);
        // Room for two hex digits and the terminating null.
        char text[4];
        for (int i = 0; i < b.count; ++i) {
            std::snprintf(text, sizeof text, "%02X", b.bytes[size_t(i)]);
            got += (i ? " " : "") + std::string(text);
        }
        EXPECT_EQ(got, bytes) << name;
        names.push_back(name);
    }
    // Comparing the whole list also catches a changed order or a name that the fixture lacks,
    // which the loop alone would miss.
    EXPECT_EQ(keyNames(), names);
    EXPECT_EQ(keyOfName("left ctrl"), keyOfName("Left Ctrl")); // case ignored
    EXPECT_EQ(keyOfName("Left Control"), std::nullopt);
}

// A release is normally the press with bit 7 set on the code and any 0xE0 prefix left as it is:
// 0x1E becomes 0x9E, and 0xE0 0x48 becomes 0xE0 0xC8. PrintScreen lets go of its two prefixed
// codes in reverse order, and Pause sends its break codes within the press, so its release is
// empty.
TEST(Keys, PressAndReleaseBytes) {
    struct Case {
        KeyId key;
        std::vector<int> press, release;
    } cases[] = {
        {K("Escape"), {0x01}, {0x81}},
        {K("A"), {0x1E}, {0x9E}},
        {K("Space"), {0x39}, {0xB9}},
        {K("Return"), {0x1C}, {0x9C}},
        {K("F11"), {0x57}, {0xD7}},
        {K("Left Ctrl"), {0x1D}, {0x9D}},
        {K("Right Ctrl"), {0xE0, 0x1D}, {0xE0, 0x9D}},
        {K("Right Alt"), {0xE0, 0x38}, {0xE0, 0xB8}},
        // The separate cursor keys and the keypad's 8, 4, 6, 2 share make codes.
        {K("Up"), {0xE0, 0x48}, {0xE0, 0xC8}},
        {K("Keypad 8"), {0x48}, {0xC8}},
        {K("Left"), {0xE0, 0x4B}, {0xE0, 0xCB}},
        {K("Right"), {0xE0, 0x4D}, {0xE0, 0xCD}},
        {K("Down"), {0xE0, 0x50}, {0xE0, 0xD0}},
        {K("Keypad 2"), {0x50}, {0xD0}},
        {K("Keypad Enter"), {0xE0, 0x1C}, {0xE0, 0x9C}},
        {K("Keypad /"), {0xE0, 0x35}, {0xE0, 0xB5}},
        {K("Delete"), {0xE0, 0x53}, {0xE0, 0xD3}},
        {KeyId(100), {0x56}, {0xD6}}, // ISO's key beside Left Shift: no name
        {K("PrintScreen"), {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
        {K("Pause"), {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
        {K("Mute"), {}, {}}, // no such key on the PC keyboard
        {KeyId(KEY_ID_LIMIT + 3), {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytesOf(keyEventBytes(c.key, true)), c.press) << c.key;
        EXPECT_EQ(bytesOf(keyEventBytes(c.key, false)), c.release) << c.key;
    }
}

TEST(Keys, TranslatorRepeatsReleasesOnlyHeldKeysAndLetsGoOnFocusLoss) {
    KeyTranslator t;
    EXPECT_EQ(bytesOf(t.release(K("Space"))), std::vector<int>{}); // never pressed
    EXPECT_EQ(bytesOf(t.press(K("Up"))), (std::vector<int>{0xE0, 0x48}));
    // The third argument marks an auto-repeat, which sends the press bytes again.
    EXPECT_EQ(bytesOf(t.press(K("Up"), 0, true)), (std::vector<int>{0xE0, 0x48}));
    t.press(K("Space"));
    t.press(K("A"));
    // Mute has no bytes, so although it is pressed it must add nothing to what releaseAll hands
    // out.
    t.press(K("Mute"));
    std::vector<int> released;
    t.releaseAll([&](const KeyBytes& b) {
        for (int v : bytesOf(b)) released.push_back(v);
    });
    // Up was pressed twice yet is released once, and the order of the keys is part of the
    // expectation.
    EXPECT_EQ(released, (std::vector<int>{0x9E, 0xB9, 0xE0, 0xC8})); // A, Space, Up
    EXPECT_EQ(bytesOf(t.release(K("Up"))), std::vector<int>{});      // already let go
}

namespace {
constexpr uint8_t NONE = 0;
// One bit per action, matching the actions mask that a press or release returns.
constexpr int A_FIRE = 1 << ACTION_FIRE, A_QUIT = 1 << ACTION_QUIT, A_PAUSE = 1 << ACTION_PAUSE,
              A_SHOT = 1 << ACTION_SCREENSHOT, A_FULL = 1 << ACTION_FULLSCREEN,
              A_SCALE = 1 << ACTION_SCALE, A_LOOK = 1 << ACTION_LOOK, A_UP = 1 << ACTION_UP;

// One key event and what it should produce. An empty bytes list means that nothing is sent; mod
// and repeat are passed on for presses only, so a chord written in a release row has no effect.
struct KeyStep {
    bool down;
    KeyId key;
    uint8_t mod;
    std::vector<int> bytes;
    int actions;
    bool repeat = false;
};

// Each assignment replaces an action's whole list of keys, so Up has to be listed again beside W
// to keep working, and the empty list leaves the screenshot action with no key.
Bindings remapped() {
    Bindings b = defaultBindings();
    b.keys[ACTION_FIRE] = {{K("Left Ctrl"), 0}};
    b.keys[ACTION_UP] = {{K("W"), 0}, {KEY_UP, 0}};
    b.keys[ACTION_SCALE] = {{K("S"), CHORD_CTRL}};
    b.keys[ACTION_SCREENSHOT] = {};
    return b;
}

Bindings toggled() {
    Bindings b = defaultBindings();
    b.fire = FIRE_TOGGLE;
    return b;
}

// A single translator runs through all the steps, so a row depends on the keys and latches left by
// the rows before it; inserting or reordering rows can change later results. Steps are numbered
// from 1 in failure messages.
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

TEST(Keys, BoundKeysDoTheirActionsAndRebindingAGameActionSilencesItsDefaults) {
    // What a press sent decides its release: Return with Alt sent nothing, so letting go is
    // silent, while Return with Ctrl sent 0x1C and is followed by 0x9C even though its row names
    // Alt.
    runKeySteps("today's keys", defaultBindings(),
                {
                    {true, K("Space"), NONE, {0x39}, A_FIRE},
                    {true, K("Space"), NONE, {0x39}, 0, true}, // a repeat: no action
                    {false, K("Space"), NONE, {0xB9}, 0},
                    {true, K("Escape"), NONE, {0x01}, A_QUIT},
                    {true, K("F10"), NONE, {}, A_SCALE},
                    {true, K("F10"), NONE, {}, 0, true},
                    {false, K("F10"), NONE, {}, 0},
                    {true, K("F11"), NONE, {}, A_FULL},
                    {true, K("F12"), CHORD_SHIFT, {}, A_SHOT},
                    {true, K("Return"), CHORD_ALT, {}, A_FULL},
                    {false, K("Return"), NONE, {}, 0},
                    {true, K("Keypad Enter"), CHORD_ALT, {}, A_FULL},
                    {true, K("Return"), CHORD_CTRL, {0x1C}, 0},
                    {false, K("Return"), CHORD_ALT, {0x9C}, 0}, // as its press did
                    {true, K("Pause"), NONE, {}, A_PAUSE},
                    {true, K("P"), NONE, {}, A_PAUSE},
                    {true, K("Keypad 8"), NONE, {0x48}, 0}, // the number pad still steers
                    {true, K("F9"), NONE, {}, A_LOOK},
                    {true, K("F8"), NONE, {0x42}, 0},
                });
    // Left Ctrl now sends Space's 0x39 and 0xB9 in place of its own 0x1D and 0x9D. W and Up both
    // stand for 0xE0 0x48, so the break bytes wait until the second of them is released.
    runKeySteps("remapped", remapped(),
                {
                    {true, K("Left Ctrl"), NONE, {0x39}, A_FIRE},
                    {false, K("Left Ctrl"), NONE, {0xB9}, 0},
                    // Fire's own key is silent: it would fire by its byte.
                    {true, K("Space"), NONE, {}, 0},
                    {false, K("Space"), NONE, {}, 0},
                    {true, K("W"), NONE, {0xE0, 0x48}, A_UP},
                    {true, K("Up"), NONE, {0xE0, 0x48}, A_UP},
                    {false, K("W"), NONE, {}, 0}, // Up still holds the key
                    {false, K("Up"), NONE, {0xE0, 0xC8}, 0},
                    // A window action's freed keys send their own bytes.
                    {true, K("F10"), NONE, {0x44}, 0},
                    {true, K("S"), NONE, {0x1F}, 0},
                    {false, K("S"), NONE, {0x9F}, 0},
                    {true, K("S"), CHORD_CTRL, {}, A_SCALE},
                    {true, K("F12"), NONE, {0x58}, 0},
                    {true, K("Keypad 8"), NONE, {0x48}, 0}, // named by no action: still steers
                });
    // Presses alternate between 0x39 and 0xB9, and each reports the fire action, while releases
    // and repeats send nothing. A repeat that counted as a press would turn firing off while the
    // key is held down.
    runKeySteps("fire toggles", toggled(),
                {
                    {true, K("Space"), NONE, {0x39}, A_FIRE},
                    {true, K("Space"), NONE, {}, 0, true},
                    {false, K("Space"), NONE, {}, 0}, // still firing
                    {true, K("Up"), NONE, {0xE0, 0x48}, A_UP},
                    {true, K("Space"), NONE, {0xB9}, A_FIRE},
                    {false, K("Space"), NONE, {}, 0},
                    {true, K("Space"), NONE, {0x39}, A_FIRE},
                });
}

// Space is already up here, so the latch alone keeps 0x39 in force, and releaseAll has to end it
// with 0xB9. The latch must be cleared as well, or the next press would send 0xB9 instead of 0x39.
TEST(Keys, FocusLossLetsGoOfTheFireLatch) {
    KeyTranslator t(toggled());
    t.press(K("Space"));
    t.release(K("Space"));
    std::vector<int> released;
    t.releaseAll([&](const KeyBytes& b) {
        for (int v : bytesOf(b)) released.push_back(v);
    });
    EXPECT_EQ(released, std::vector<int>{0xB9});
    EXPECT_EQ(bytesOf(t.press(K("Space"))), std::vector<int>{0x39}); // on again
}
