// state_dump.h -- one JSON line of the game's state after a frame has been shown
#pragma once

#include <cstdint>
#include <string>

#include "demo/page_crc.h"

// {"frame":N,"time":T,"fpsShown":F,"crc":C,"level":{...},"player":{...},"options":[...],
//  "shots":[...],"missiles":[...],"actors":[...]}; only slots in use are listed.
std::string stateLine(long frame, float time, const uint8_t* display);
