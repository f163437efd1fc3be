// x87_control.h -- the x87 control word the game's arithmetic needs on its thread
//
// The game's compound expressions are evaluated in long double, which on x86 is the x87's
// 64-bit significand, and its rounding rules rely on that. Linux starts every thread with the
// control word 0x37F (64-bit precision, round to nearest, every exception masked); Windows may
// start threads at 53-bit precision (0x27F), under which the same expressions round differently.
#pragma once

#include <cstdint>
#include <optional>

constexpr uint16_t GAME_X87_CONTROL_WORD = 0x37F;

// Sets GAME_X87_CONTROL_WORD on the calling thread; nothing on a machine without an x87.
void useGameFloatingPoint();
// The calling thread's x87 control word; none without an x87.
std::optional<uint16_t> x87ControlWord();
// Sets the calling thread's x87 control word (the tests' way to start from another one).
void setX87ControlWord(uint16_t word);
