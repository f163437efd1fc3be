// page_crc.h -- the picture's checksum that state dumps, replays and demos compare
#pragma once

#include <cstdint>

// CRC-32 (zlib's) of the 64,000 bytes of a surface.
uint32_t pageCrc(const uint8_t* surface);
