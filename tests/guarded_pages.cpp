// guarded_pages.cpp -- guarded pages through mmap and mprotect
#include "tests/guarded_pages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace fixtures {
std::size_t memoryPageSize() {
    return std::size_t(sysconf(_SC_PAGESIZE));
}

uint8_t* mapPages(std::size_t n) {
    // No file backs the mapping, hence descriptor -1, and the pages start out zeroed.
    return static_cast<uint8_t*>(
        mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
}

void forbidPages(uint8_t* start, std::size_t n) {
    // Protection changes by whole pages, so start must lie on a page boundary.
    mprotect(start, n, PROT_NONE);
}

void unmapPages(uint8_t* start, std::size_t n) {
    munmap(start, n);
}
} // namespace fixtures
