// key_script.h -- keyboard bytes by frame: named keys, the weaving flight
//
// An event is delivered in the retrace wait before frame FRAME (frame 1: right after the
// handler is installed). Scripts of them are read by demo_file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KeyEvent {
    long frame;
    std::vector<uint8_t> bytes; // what the keyboard sends, E0h prefix included
};

// The bytes a PC keyboard sends for a named key; empty for an unknown name.
std::vector<uint8_t> namedKeyBytes(const std::string& name, bool down);
// The named key whose bytes begin bytes[at]: its name, direction and length (1 or 2); length 0
// when no named key begins there.
struct NamedKeyMatch {
    const char* name = nullptr;
    bool down = false;
    size_t length = 0;
};
NamedKeyMatch namedKeyAt(const std::vector<uint8_t>& bytes, size_t at);
// Fire held from frame 1, the ship weaving up and down the playfield and sweeping left and
// right, Escape before frame `frames`: meets terrain, enemies and the ends of its bounds.
std::vector<KeyEvent> weavingFlight(long frames);
