// state_dump.h -- one JSON line of the game's state after a frame has been shown
#pragma once

#include <cstdint>
#include <string>

// CRC-32 (zlib's) of the 64,000 bytes of a surface.
uint32_t pageCrc(const uint8_t* surface);
// {"frame":N,"time":T,"fpsShown":F,"crc":C,"level":{...},"player":{...},"options":[...],
//  "shots":[...],"missiles":[...],"actors":[...]}; only slots in use are listed.
std::string stateLine(long frame, float time, const uint8_t* display);
