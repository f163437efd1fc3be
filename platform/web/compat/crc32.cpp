// crc32.cpp -- zlib's crc32 for the page's build, a byte at a time through one table
#include "zlib.h"

#include <array>
#include <cstdint>

namespace {
constexpr std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto TABLE = makeTable();
} // namespace

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
    if (!buf) return 0;
    auto c = uint32_t(crc) ^ 0xFFFFFFFFu;
    for (uInt i = 0; i < len; ++i) c = TABLE[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
