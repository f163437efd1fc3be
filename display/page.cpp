// page.cpp -- fill, copy, retrace wait and the cell byte operations
#include "display/page.h"

#include <cstring>
#if defined(__x86_64__) && !defined(_WIN32)
#include <immintrin.h>
// As the blitters: Windows' calling convention leaves 32-byte registers to the other systems.
#define ZARKO_AVX2_PAGE 1
#endif

#include "display/sprite.h"

void fillPage(uint8_t* dest, int16_t colour) {
    std::memset(dest, uint8_t(colour), PAGE_BYTES);
}

static void tellDisplayOwner(const uint8_t* dest) {
    Platform& p = platform();
    if (dest == p.displayMemory()) p.displayWritten();
}

void copyPage(uint8_t* dest, const uint8_t* src) {
    std::memcpy(dest, src, PAGE_BYTES);
    tellDisplayOwner(dest);
}

#if defined(ZARKO_AVX2_PAGE)
// Each 64-byte line of src is read, written to dest and cleared in turn. Apart, the fill would
// fetch the whole page into the cache a second time.
__attribute__((target("avx2"))) static void copyAndClearAvx2(uint8_t* dest, uint8_t* src) {
    const __m256i zero = _mm256_setzero_si256();
    for (int i = 0; i < PAGE_BYTES; i += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i + 32), high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(src + i), zero);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(src + i + 32), zero);
    }
}

// The same in 64-byte registers, two lines a step: a few per cent of a frame less again.
__attribute__((target("avx512f"))) static void copyAndClearWide(uint8_t* dest, uint8_t* src) {
    const __m512i zero = _mm512_setzero_si512();
    for (int i = 0; i < PAGE_BYTES; i += 128) {
        const __m512i low = _mm512_loadu_si512(src + i);
        const __m512i high = _mm512_loadu_si512(src + i + 64);
        _mm512_storeu_si512(dest + i, low);
        _mm512_storeu_si512(dest + i + 64, high);
        _mm512_storeu_si512(src + i, zero);
        _mm512_storeu_si512(src + i + 64, zero);
    }
}
#endif

// The one pass on the widest path the blitters take, so that a run forced to the baseline runs
// on baseline code throughout.
static void copyAndClear(uint8_t* dest, uint8_t* src) {
#if defined(ZARKO_AVX2_PAGE)
    switch (currentPixelPath()) {
    case PixelPath::Wide:
        copyAndClearWide(dest, src);
        return;
    case PixelPath::Avx2:
        copyAndClearAvx2(dest, src);
        return;
    case PixelPath::Baseline:
        break;
    }
#endif
    std::memcpy(dest, src, PAGE_BYTES);
    std::memset(src, 0, PAGE_BYTES);
}

void copyPageAndClear(uint8_t* dest, uint8_t* src) {
    copyAndClear(dest, src);
    tellDisplayOwner(dest);
}

void waitRetrace() {
    platform().waitRetrace();
}

void setCellHigh(int16_t& cell, int16_t value) {
    cell = int16_t((uint16_t(cell) & 0x00FF) | uint16_t((uint16_t(value) & 0xFF) << 8));
}

void setCellLow(int16_t& cell, int16_t value) {
    cell = int16_t((uint16_t(cell) & 0xFF00) | (uint16_t(value) & 0xFF));
}
