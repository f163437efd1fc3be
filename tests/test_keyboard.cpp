// test_keyboard.cpp -- the handler on byte sequences, installing and removing
#include <gtest/gtest.h>
#include <vector>

#include "input/keyboard.h"
#include "platform/headless/headless.h"

namespace {
// TearDown removes the keyboard handler before it uninstalls the platform, so the vector goes back
// while that platform is still current.
struct KeyboardTest : ::testing::Test {
    HeadlessPlatform p;
    void SetUp() override { installPlatform(&p); }
    void TearDown() override {
        removeKeyboard();
        installPlatform(nullptr);
    }
    void send(std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) p.deliverKeyByte(b);
    }
};

// Serves as the vector in place before installing, told from keyboardHandler by its address.
void otherHandler(uint8_t) {}
} // namespace

TEST_F(KeyboardTest, ByteSequences) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // The make code as a decimal index: 0x39 is entry 57, and its break code 0xB9 is the same
        // number with bit 7 set.
        int entry;
        int expected;
    } cases[] = {
        {"make sets", {0x39}, 57, 1},
        {"break clears", {0x39, 0xB9}, 57, 0},
        {"auto-repeat stays held", {0x48, 0x48, 0x48}, 72, 1},
        {"E0h prefix clears entry 96", {0x60, 0xE0}, 96, 0},
        {"E1h prefix clears entry 97", {0x61, 0xE1}, 97, 0},
        {"cursor up and keypad 8 share entry 72", {0xE0, 0x48}, 72, 1},
        {"keypad 8 released after cursor up", {0xE0, 0x48, 0xC8}, 72, 0},
        {"cursor down release", {0xE0, 0x50, 0xE0, 0xD0}, 80, 0},
    };
    installKeyboard();
    for (const Case& c : cases) {
        // All cases share one installation, so a key left held, such as entry 72 after the
        // auto-repeat case, would otherwise leak into the next.
        for (auto& k : keyState) k.store(0);
        for (uint8_t b : c.bytes) p.deliverKeyByte(b);
        EXPECT_EQ(keyDown(int16_t(c.entry)), c.expected) << c.what;
    }
    EXPECT_EQ(keyDown(200), 0);
    EXPECT_EQ(keyDown(-1), 0);
}

TEST_F(KeyboardTest, InstallTwiceRemoveOnceRestoresTheFirstVectorAndStatus) {
    p.setKeyboardVector(otherHandler);
    p.keyboardStatus = 0xFF; // every lock, shift, ctrl, alt and insert bit
    installKeyboard();
    // The second install must not save keyboardHandler as the previous vector, or the single
    // removal below would put back the handler itself instead of otherHandler.
    installKeyboard();
    EXPECT_EQ(p.keyboardVector(), keyboardHandler);
    send({0x39});
    EXPECT_EQ(keyDown(SCAN_SPACE), 1);
    removeKeyboard();
    EXPECT_EQ(p.keyboardVector(), otherHandler);
    EXPECT_EQ(p.keyboardStatus.load(), 0x70); // lock states only
    EXPECT_EQ(keyDown(SCAN_SPACE), 0);        // cleared though still held
    removeKeyboard();                         // not installed: nothing
    EXPECT_EQ(p.keyboardVector(), otherHandler);
}
