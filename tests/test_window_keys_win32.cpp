// test_window_keys_win32.cpp -- Win32's key messages as the keys whose bytes a PC keyboard sends,
// the three keys Windows reports otherwise among them
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_keys.h"

namespace {
intptr_t scanParam(unsigned make, bool extended) {
    return intptr_t(make) << 16 | (extended ? intptr_t(1) << 24 : 0);
}
} // namespace

TEST(WindowKeys, ScanCodesNameTheKeysAPcKeyboardHas) {
    struct Case {
        unsigned vk, make;
        bool extended;
        const char* key;
    };
    const Case cases[] = {
        {VK_SPACE, 0x39, false, "Space"},
        {VK_RIGHT, 0x4D, true, "Right"},       // the separate cursor keys: E0 4D
        {VK_NUMPAD6, 0x4D, false, "Keypad 6"}, // the number pad's: 4D alone
        {VK_RETURN, 0x1C, true, "Keypad Enter"},
        {VK_NUMLOCK, 0x45, true, "Numlock"}, // Windows sets the E0 bit; the PC sends 45h
        {VK_PAUSE, 0x45, false, "Pause"},    // Windows drops the E1 sequence
        {VK_SNAPSHOT, 0x37, true, "PrintScreen"},
    };
    for (const Case& c : cases) {
        std::optional<KeyId> k = keyOfMessage(c.vk, scanParam(c.make, c.extended));
        ASSERT_TRUE(k) << c.key;
        EXPECT_STREQ(keyName(*k), c.key);
    }
    EXPECT_EQ(keyOfMessage(0, scanParam(0x7F, true)), std::nullopt);
}
