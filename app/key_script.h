// key_script.h -- scripted keys for the headless backend
//
// One event a line: "FRAME KEY down|up" with KEY one of esc space up down left right, or
// "FRAME 0xNN" for a raw byte; "#" starts a comment. An event is delivered in the retrace wait
// before frame FRAME (frame 1: right after the handler is installed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct KeyEvent {
    long frame;
    std::vector<uint8_t> bytes; // what the keyboard sends, E0h prefix included
};

// The bytes a PC keyboard sends for a named key; empty for an unknown name.
std::vector<uint8_t> namedKeyBytes(const std::string& name, bool down);
// Fire held from frame 1, the ship weaving up and down the playfield and sweeping left and
// right, Escape before frame `frames`: meets terrain, enemies and the ends of its bounds.
std::vector<KeyEvent> weavingFlight(long frames);
// Parses a script; on a bad line returns false with the line number and text in error.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& out, std::string& error);

// A script is read line by line and never whole, so an endless one is refused at a bound: a
// line longer than MAX_KEY_LINE bytes, or more than MAX_KEY_EVENTS events.
constexpr std::size_t MAX_KEY_LINE = 4096;
constexpr std::size_t MAX_KEY_EVENTS = 1'000'000;
// Reads a script from in as parseKeyScript parses one; a read error gives the system's reason.
bool readKeyScript(std::FILE* in, std::vector<KeyEvent>& out, std::string& error);
