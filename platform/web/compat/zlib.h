// zlib.h -- the one zlib function the programs' code uses, crc32, for the page's build
//
// Debian's emscripten has no zlib of its own and cannot fetch its port, and the page needs
// only the CRC-32 of pictures and demos. Same interface and the same CRC-32 (the reflected
// polynomial EDB88320h) as zlib's; only on the page's include path.
#pragma once

#include <cstddef>

using Bytef = unsigned char;
using uInt = unsigned int;
using uLong = unsigned long;
#define Z_NULL nullptr

// The running CRC-32 crc continued over len bytes at buf; crc32(0, Z_NULL, 0) is the start.
uLong crc32(uLong crc, const Bytef* buf, uInt len);
