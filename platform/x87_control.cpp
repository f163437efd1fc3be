// x87_control.cpp -- reading and setting the x87 control word with fnstcw and fldcw
#include "platform/x87_control.h"

#if defined(__x86_64__) || defined(__i386__)
std::optional<uint16_t> x87ControlWord() {
    uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setX87ControlWord(uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word));
}
#else
std::optional<uint16_t> x87ControlWord() {
    return std::nullopt;
}

void setX87ControlWord(uint16_t) {}
#endif

void useGameFloatingPoint() {
    setX87ControlWord(GAME_X87_CONTROL_WORD);
}
