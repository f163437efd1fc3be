// test_x87_control.cpp -- the game's thread computes with the x87's 64-bit significand, whatever
// precision the thread was started with
#include <gtest/gtest.h>
#include <optional>
#include <thread>

#include "output/leave.h"
#include "platform/x87_control.h"

namespace {
// 1 + 2^-60 keeps its last bit only with a 64-bit significand.
bool sumKeepsLowBit() {
    volatile long double one = 1, tiny = 0x1p-60L;
    volatile long double sum = one + tiny;
    return sum != one;
}
} // namespace

TEST(X87Control, gameThreadStartedAt53BitsRunsAt64) {
    if (!x87ControlWord()) GTEST_SKIP() << "no x87 on this machine";
    std::optional<uint16_t> word;
    bool lowBitAtStart = true, lowBitInGame = false;
    std::thread thread([&] {
        setX87ControlWord(0x27F); // 53-bit precision, as Windows may start a thread
        lowBitAtStart = sumKeepsLowBit();
        runGuarded("test", [&] {
            word = x87ControlWord();
            lowBitInGame = sumKeepsLowBit();
        });
    });
    thread.join();
    EXPECT_FALSE(lowBitAtStart) << "the thread did not start at 53-bit precision";
    EXPECT_EQ(word, GAME_X87_CONTROL_WORD);
    EXPECT_TRUE(lowBitInGame);
}
