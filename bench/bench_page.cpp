// bench_page.cpp -- fillPage and copyPage beside memset and memcpy of the same 64,000 bytes
#include <benchmark/benchmark.h>
#include <cstring>

#include "display/page.h"
#include "platform/headless/headless.h"

namespace {
// Both pairs of cases work on these two 64-byte aligned buffers, so a page procedure and its
// library counterpart meet the same memory and alignment.
alignas(64) uint8_t source[PAGE_BYTES];
alignas(64) uint8_t target[PAGE_BYTES];

void BM_fillPage(benchmark::State& st) {
    for (auto _ : st) {
        fillPage(target, 7);
        benchmark::ClobberMemory();
    }
}
void BM_memset(benchmark::State& st) {
    for (auto _ : st) {
        std::memset(target, 7, PAGE_BYTES);
        // Counts as a read of the buffer, so the compiler must keep each identical fill.
        benchmark::ClobberMemory();
    }
}
void BM_copyPage(benchmark::State& st) {
    HeadlessPlatform p;
    installPlatform(&p);
    for (auto _ : st) {
        copyPage(target, source);
        benchmark::ClobberMemory();
    }
    // The platform lives on this function's stack, so its pointer is withdrawn before it dangles.
    installPlatform(nullptr);
}
void BM_memcpy(benchmark::State& st) {
    for (auto _ : st) {
        std::memcpy(target, source, PAGE_BYTES);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_fillPage);
BENCHMARK(BM_memset);
BENCHMARK(BM_copyPage);
BENCHMARK(BM_memcpy);
