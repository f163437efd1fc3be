// guarded_pages_win32.cpp -- guarded pages through VirtualAlloc and VirtualProtect
#include "tests/guarded_pages.h"

#include <windows.h>

namespace fixtures {
std::size_t memoryPageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

uint8_t* mapPages(std::size_t n) {
    return static_cast<uint8_t*>(
        VirtualAlloc(nullptr, n, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void forbidPages(uint8_t* start, std::size_t n) {
    DWORD was = 0;
    // The call fails without a place to put the old protection, so was is passed though nothing
    // reads it.
    VirtualProtect(start, n, PAGE_NOACCESS, &was);
}

void unmapPages(uint8_t* start, std::size_t) {
    // MEM_RELEASE takes size 0 and the address VirtualAlloc returned, and frees the whole
    // reservation at once.
    VirtualFree(start, 0, MEM_RELEASE);
}
} // namespace fixtures
