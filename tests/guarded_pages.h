// guarded_pages.h -- whole pages of memory that can be made inaccessible, for the guarded buffers
// of the sprite tests
#pragma once

#include <cstddef>
#include <cstdint>

namespace fixtures {
std::size_t memoryPageSize();
// n bytes (a multiple of the page size), readable and writable.
uint8_t* mapPages(std::size_t n);
// Any access to the n bytes at start faults from now on.
void forbidPages(uint8_t* start, std::size_t n);
void unmapPages(uint8_t* start, std::size_t n);
} // namespace fixtures
