// page_crc.cpp -- zlib's CRC-32 over one page
#include "demo/page_crc.h"

#include <zlib.h>

#include "platform/platform.h"

uint32_t pageCrc(const uint8_t* surface) {
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), surface, PAGE_BYTES));
}
