// test_pads.cpp -- controller events (and keys beside them) to the bytes the handler gets
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "host/pads.h"

namespace {
enum Kind { PAD_IN, PAD_OUT, BUTTON_DOWN, BUTTON_UP, AXIS, KEY_PRESS, KEY_RELEASE, FOCUS_LOST };

// One event together with the exact bytes it must yield. Fields that a kind has no use for are 0
// in the tables.
struct Step {
    Kind kind;
    int pad;   // instance id, for the pad steps
    int what;  // button, axis or key
    int value; // axis position
    // PC scan codes: a release is the press code with bit 7 set, so 0x39 becomes 0xB9, and the
    // arrow keys carry a 0xE0 prefix. An empty list means the event must stay silent.
    std::vector<int> bytes;
};

// The steps run in order on one pair of translators, so each expected result depends on what the
// earlier steps left held.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Only the first count entries of the array belong to the key event.
void append(std::vector<int>& out, const KeyBytes& b) {
    for (int i = 0; i < b.count; ++i) out.push_back(b.bytes[size_t(i)]);
}
// Flattens several key events into one row of bytes, so a test compares their order and content
// but not where one event ends and the next begins.
void append(std::vector<int>& out, const KeyBytesList& list) {
    for (int i = 0; i < list.count; ++i) append(out, list.items[size_t(i)]);
}

// What the presenter does with each event, without a device or a window.
std::vector<int> run(PadTranslator& pads, KeyTranslator& keys, const Step& s) {
    std::vector<int> out;
    // Read by the two key steps only; in pad steps the same field holds a button or an axis.
    auto key = KeyId(s.what);
    switch (s.kind) {
    case PAD_IN:
        pads.connect(s.pad);
        break;
    case PAD_OUT:
        // A pad that leaves has to let go of whatever it still held, or those keys would stay down
        // for good. The key translator is passed along because pads and keyboard share the record
        // of who holds a key.
        append(out, pads.disconnect(keys, s.pad));
        break;
    case BUTTON_DOWN:
    case BUTTON_UP:
        append(out, pads.button(keys, s.pad, s.what, s.kind == BUTTON_DOWN));
        break;
    case AXIS:
        append(out, pads.axis(keys, s.pad, s.what, s.value));
        break;
    case KEY_PRESS:
        append(out, keys.press(key));
        break;
    case KEY_RELEASE:
        append(out, keys.release(key));
        break;
    case FOCUS_LOST:
        // The keyboard lets go first. A key that a pad holds too yields nothing here, and its
        // release comes from the pads in the next line. In the focus scenario the right arrow is
        // released here, then up and space by the pad.
        keys.releaseAll([&](const KeyBytes& b) { append(out, b); });
        append(out, pads.releaseAll(keys));
        break;
    }
    return out;
}

constexpr int A = PAD_SOUTH, B = PAD_EAST, X = PAD_WEST, START = PAD_START, UP = PAD_DPAD_UP,
              RIGHT = PAD_DPAD_RIGHT, LX = PAD_LEFT_X, LY = PAD_LEFT_Y, RX = PAD_RIGHT_X,
              LT = PAD_LEFT_TRIGGER;
constexpr int K_RIGHT = KEY_RIGHT, K_SPACE = KEY_SPACE;
} // namespace

TEST(Pads, ControllerEventsBecomeTheBytesOfTheMatchingKeys) {
    // A stick direction engages at 16000 and lets go at 10000 or less; in between it keeps its
    // state, so a stick trembling near one threshold does not chatter. A key goes up only when its
    // last holder lets go. A second control of the same pad adds no bytes, while a pad and the
    // keyboard pressing one key each send the press code.
    const Scenario scenarios[] = {
        {"buttons",
         {{PAD_IN, 3, 0, 0, {}},
          {BUTTON_DOWN, 3, A, 0, {0x39}},
          {BUTTON_UP, 3, A, 0, {0xB9}},
          {BUTTON_DOWN, 3, X, 0, {0x39}},
          {BUTTON_UP, 3, X, 0, {0xB9}},
          {BUTTON_DOWN, 3, START, 0, {0x01}},
          {BUTTON_UP, 3, START, 0, {0x81}},
          {BUTTON_DOWN, 3, UP, 0, {0xE0, 0x48}},
          {BUTTON_UP, 3, UP, 0, {0xE0, 0xC8}},
          {BUTTON_DOWN, 3, RIGHT, 0, {0xE0, 0x4D}},
          {BUTTON_UP, 3, RIGHT, 0, {0xE0, 0xCD}},
          // east, the right stick and the triggers are no key; nor is a pad never connected
          {BUTTON_DOWN, 3, B, 0, {}},
          {AXIS, 3, RX, -32768, {}},
          {AXIS, 3, LT, 32767, {}},
          {BUTTON_DOWN, 4, A, 0, {}}}},
        {"dead zone with hysteresis",
         {{PAD_IN, 0, 0, 0, {}},
          {AXIS, 0, LX, 15999, {}},
          {AXIS, 0, LX, 16000, {0xE0, 0x4D}},
          {AXIS, 0, LX, 32767, {}},
          {AXIS, 0, LX, 10001, {}}, // between the thresholds: still held
          {AXIS, 0, LX, 16000, {}},
          {AXIS, 0, LX, 10000, {0xE0, 0xCD}},
          {AXIS, 0, LX, 15000, {}}, // between them again: still released
          {AXIS, 0, LY, -16000, {0xE0, 0x48}},
          {AXIS, 0, LY, -10001, {}},
          {AXIS, 0, LY, 0, {0xE0, 0xC8}},
          {AXIS, 0, LY, 20000, {0xE0, 0x50}},
          // straight across: the old side lets go before the new one holds
          {AXIS, 0, LX, -32768, {0xE0, 0x4B}},
          {AXIS, 0, LX, 32767, {0xE0, 0xCB, 0xE0, 0x4D}},
          {AXIS, 0, LY, 0, {0xE0, 0xD0}}}},
        {"two controls of one pad hold one key",
         {{PAD_IN, 1, 0, 0, {}},
          {BUTTON_DOWN, 1, UP, 0, {0xE0, 0x48}},
          {AXIS, 1, LY, -30000, {}},
          {BUTTON_UP, 1, UP, 0, {}},
          {AXIS, 1, LY, -5000, {0xE0, 0xC8}},
          {BUTTON_DOWN, 1, A, 0, {0x39}},
          {BUTTON_DOWN, 1, X, 0, {}},
          {BUTTON_UP, 1, A, 0, {}},
          {BUTTON_UP, 1, X, 0, {0xB9}}}},
        {"pad and keyboard never release each other's keys",
         {{PAD_IN, 1, 0, 0, {}},
          {KEY_PRESS, 0, K_RIGHT, 0, {0xE0, 0x4D}},
          {BUTTON_DOWN, 1, RIGHT, 0, {0xE0, 0x4D}}, // heard as a repeat would be
          {KEY_RELEASE, 0, K_RIGHT, 0, {}},
          {BUTTON_UP, 1, RIGHT, 0, {0xE0, 0xCD}},
          {BUTTON_DOWN, 1, A, 0, {0x39}},
          {KEY_PRESS, 0, K_SPACE, 0, {0x39}},
          {KEY_PRESS, 0, K_SPACE, 0, {0x39}}, // the keyboard's own auto-repeat
          {BUTTON_UP, 1, A, 0, {}},
          {KEY_RELEASE, 0, K_SPACE, 0, {0xB9}},
          {KEY_RELEASE, 0, K_SPACE, 0, {}}}},
        {"two pads, one leaving while it holds",
         {{PAD_IN, 1, 0, 0, {}},
          {PAD_IN, 2, 0, 0, {}},
          {BUTTON_DOWN, 1, A, 0, {0x39}},
          {BUTTON_DOWN, 2, X, 0, {0x39}},
          {AXIS, 2, LX, -20000, {0xE0, 0x4B}},
          {BUTTON_UP, 1, A, 0, {}},
          {PAD_OUT, 2, 0, 0, {0xE0, 0xCB, 0xB9}},
          {BUTTON_UP, 2, X, 0, {}}, // gone: nothing more from it
          {PAD_OUT, 2, 0, 0, {}}}},
        {"focus lost lets go of keyboard and pads",
         {{PAD_IN, 5, 0, 0, {}},
          {KEY_PRESS, 0, K_SPACE, 0, {0x39}},
          {BUTTON_DOWN, 5, A, 0, {0x39}},
          {AXIS, 5, LY, -32768, {0xE0, 0x48}},
          {KEY_PRESS, 0, K_RIGHT, 0, {0xE0, 0x4D}},
          {FOCUS_LOST, 0, 0, 0, {0xE0, 0xCD, 0xE0, 0xC8, 0xB9}},
          {BUTTON_UP, 5, A, 0, {}}, // the late release of a control let go already
          {BUTTON_DOWN, 5, A, 0, {0x39}},
          {AXIS, 5, LY, -32768, {0xE0, 0x48}}}},
    };
    for (const Scenario& sc : scenarios) {
        // Fresh translators for each scenario, so that no key or pad held at the end of one leaks
        // into the next.
        PadTranslator pads;
        KeyTranslator keys;
        for (size_t i = 0; i < sc.steps.size(); ++i)
            EXPECT_EQ(run(pads, keys, sc.steps[i]), sc.steps[i].bytes)
                << sc.name << ", step " << i + 1;
    }
}

TEST(Pads, AFullTableLeavesTheNinthPadUnheard) {
    PadTranslator pads;
    KeyTranslator keys;
    // Eight pads fill the table. The ids start at 10 because they are instance ids and not places
    // in the table.
    for (int id = 10; id < 18; ++id) EXPECT_TRUE(pads.connect(id)) << id;
    EXPECT_FALSE(pads.connect(18));
    EXPECT_FALSE(pads.connect(12)); // already there
    EXPECT_EQ(pads.button(keys, 18, A, true).count, 0);
    // Frees one place, after which the pad refused before can connect and is heard.
    pads.disconnect(keys, 13);
    EXPECT_TRUE(pads.connect(18));
    EXPECT_EQ(pads.button(keys, 18, A, true).count, 1);
}

TEST(Pads, RemappedControlsTheFireToggleAndTheWindowsActions) {
    // Starts from the defaults, so what is not replaced below keeps its meaning: Start still quits
    // and Back still pauses.
    Bindings b = defaultBindings();
    b.fire = FIRE_TOGGLE;
    // Full deflection is 32768, and 32768 x 0.25 = 8192. The release point keeps the default ratio
    // of 10000 to 16000, so 8192 x 0.625 = 5120.
    b.deadzone = 0.25; // engage at 8192, let go inside 5120
    // The list replaces the default controls instead of adding to them, which is why the south
    // button does nothing in the steps below. The flag picks the side of the axis: true for
    // positive, false for negative.
    b.pad[ACTION_FIRE] = {B, padAxisControl(PAD_RIGHT_TRIGGER, true)};
    b.pad[ACTION_UP] = {padAxisControl(PAD_RIGHT_Y, false)};
    b.pad[ACTION_SCREENSHOT] = {PAD_NORTH};
    // Both translators get the same bindings, as they work on the same keys.
    PadTranslator pads(b);
    KeyTranslator keys(b);
    constexpr int RY = PAD_RIGHT_Y, RT = PAD_RIGHT_TRIGGER, BACK = PAD_BACK, Y = PAD_NORTH;
    struct Case {
        Kind kind;
        int what, value;
        std::vector<int> bytes;
        // A bit set of the actions that the event has just triggered. A press sets its bit even if
        // it sends no bytes, as pause and screenshot do, or if it turns the fire off; a release
        // sets none.
        int actions;
    } steps[] = {
        {BUTTON_DOWN, B, 0, {0x39}, 1 << ACTION_FIRE}, // fire on
        {BUTTON_UP, B, 0, {}, 0},                      // and stays on
        {AXIS, RT, 8191, {}, 0},
        {AXIS, RT, 8192, {0xB9}, 1 << ACTION_FIRE}, // the trigger turns it off
        {AXIS, RT, 5121, {}, 0},
        {AXIS, RT, 5120, {}, 0},
        {AXIS, RT, 30000, {0x39}, 1 << ACTION_FIRE},
        {BUTTON_DOWN, A, 0, {}, 0}, // no longer fire: bound to nothing
        {AXIS, RY, -9000, {0xE0, 0x48}, 1 << ACTION_UP},
        {AXIS, LY, -32768, {}, 0}, // the left stick steers no more
        {AXIS, RY, 0, {0xE0, 0xC8}, 0},
        {BUTTON_DOWN, BACK, 0, {}, 1 << ACTION_PAUSE},
        {BUTTON_UP, BACK, 0, {}, 0},
        {BUTTON_DOWN, Y, 0, {}, 1 << ACTION_SCREENSHOT},
        {BUTTON_DOWN, START, 0, {0x01}, 1 << ACTION_QUIT},
        {FOCUS_LOST, 0, 0, {0xB9, 0x81}, 0}, // the fire latch, and Start
    };
    pads.connect(7);
    // In toggle mode only presses count, so releasing the trigger at 5120 is silent. It shows in
    // the following step: had the trigger still been held, 30000 would not be a new press and the
    // fire would stay off.
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Case& c = steps[i];
        KeyBytesList got;
        if (c.kind == FOCUS_LOST) {
            // Keyboard first and pads second, the same order as in run, since the expected bytes
            // depend on it.
            keys.releaseAll([&](const KeyBytes& k) { addBytes(got, k); });
            KeyBytesList fromPads = pads.releaseAll(keys);
            for (int j = 0; j < fromPads.count; ++j) addBytes(got, fromPads.items[size_t(j)]);
        } else if (c.kind == AXIS) {
            got = pads.axis(keys, 7, c.what, c.value);
        } else {
            got = pads.button(keys, 7, c.what, c.kind == BUTTON_DOWN);
        }
        std::vector<int> bytes;
        append(bytes, got);
        EXPECT_EQ(bytes, c.bytes) << "step " << i + 1;
        EXPECT_EQ(got.actions, c.actions) << "step " << i + 1;
    }
}
