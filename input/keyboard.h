// keyboard.h -- the keyboard state table: one held/released flag per scan code
//
// The handler sits in the keyboard interrupt vector for the life of the main loop. It may run on
// another thread than the game (as an interrupt would), so every entry is a byte-sized atomic;
// relaxed loads and stores compile to plain byte moves.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int16_t SCAN_ESC = 1;
constexpr int16_t SCAN_SPACE = 57;
constexpr int16_t SCAN_UP = 72;
constexpr int16_t SCAN_LEFT = 75;
constexpr int16_t SCAN_RIGHT = 77;
constexpr int16_t SCAN_DOWN = 80;

constexpr int KEY_TABLE_SIZE = 128;

// Entry = make code 0..127; 1 while the key is held.
extern std::atomic<uint8_t> keyState[KEY_TABLE_SIZE];

// Installs the handler; does nothing when it is already installed.
void installKeyboard();
// Restores the previous vector and status byte and clears keyState; does nothing when not
// installed. Every way out of a program calls it.
void removeKeyboard();
bool keyboardInstalled();
// The entry for a scan code, 0 or 1. Codes outside the table read as 0.
int16_t keyDown(int16_t scanCode);
// The interrupt routine: receives one raw byte per call.
void keyboardHandler(uint8_t scanByte);
