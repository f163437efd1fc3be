// test_key_row.cpp -- the key row of a replayed demo: the controls its key bytes hold, frame by
// frame, and the row drawn from them
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "demo/demo_player.h"
#include "host/held_keys.h"
#include "platform/headless/headless.h"

namespace {
void ignoreByte(uint8_t) {}

constexpr uint8_t UP = 1 << SHOWN_UP, DOWN = 1 << SHOWN_DOWN, LEFT = 1 << SHOWN_LEFT,
                  RIGHT = 1 << SHOWN_RIGHT, FIRE = 1 << SHOWN_FIRE;

// Every label a block of its length in pixels, one row tall, opaque.
NoteImage blockLabel(const std::string& text) {
    return {int(text.size()), 1, std::vector<uint8_t>(text.size() * 4, 255)};
}
} // namespace

// The player hands each frame's bytes over at the retrace wait before it; the row follows them
// as the game's handler reads them: the number pad's 8 steers up like the cursor key, a prefix
// byte or a key of no control changes nothing.
TEST(KeyRow, AShortDemosRowShowsTheControlsItsBytesHold) {
    Demo demo;
    DemoError error;
    ASSERT_TRUE(parseDemo("2 space down\n"
                          "4 up down\n"
                          "4 right down\n"
                          "6 space up\n"
                          "6 0x1E\n"
                          "7 right up\n"
                          "7 0x4B\n"
                          "8 up up\n"
                          "8 0x48\n"
                          "9 0xC8\n"
                          "9 0xCB\n"
                          "9 down down\n",
                          demo, error))
        << error.reason;
    HeadlessPlatform backend;
    DemoPlayer player(backend, demo);
    std::atomic<uint8_t> held{0xFF};
    player.heldOut = &held;
    player.setKeyboardVector(ignoreByte); // the game's handler: frame 1's bytes
    std::vector<int> rows{held.load()};
    for (int frame = 2; frame <= 9; ++frame) {
        player.waitRetrace();
        rows.push_back(held.load());
    }
    player.setKeyboardVector(nullptr);
    EXPECT_EQ(rows, (std::vector<int>{0, FIRE, FIRE, UP | RIGHT | FIRE, UP | RIGHT | FIRE,
                                      UP | RIGHT, UP | LEFT, UP | LEFT, DOWN}));
}

TEST(KeyRow, HeldControlsShowAtFullStrengthAndTheOthersFaintInTheirPlaces) {
    HeldKeys keys;
    keys.bits = UP | FIRE;
    NoteImage row = keyRowImage(keys, blockLabel);
    // "UP", "DOWN", "LEFT", "RIGHT", "FIRE" (2, 4, 4, 5 and 4 pixels) four pixels apart.
    const int starts[] = {0, 6, 14, 22, 31};
    ASSERT_EQ(row.width, starts[4] + 4);
    ASSERT_EQ(row.height, 1);
    for (int k = 0; k < SHOWN_KEY_COUNT; ++k) {
        uint8_t alpha = row.rgba[size_t(starts[k]) * 4 + 3];
        if (keys.held(ShownKey(k)))
            EXPECT_EQ(alpha, 255) << shownKeyLabel(ShownKey(k));
        else
            EXPECT_TRUE(alpha > 0 && alpha < 128) << shownKeyLabel(ShownKey(k)) << int(alpha);
        EXPECT_EQ(row.rgba[size_t(starts[k] - (k ? 1 : 0)) * 4 + 3], k ? 0 : 255) << k;
    }
    EXPECT_EQ(keyRowImage(keys, nullptr).width, 0);
}
