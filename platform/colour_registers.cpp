// colour_registers.cpp -- the DAC's index and auto-advance behaviour
#include "platform/colour_registers.h"

void ColourRegisters::setReadIndex(uint8_t index) {
    std::lock_guard g(lock);
    readEntry = index;
    readComp = 0;
}

void ColourRegisters::setWriteIndex(uint8_t index) {
    std::lock_guard g(lock);
    writeEntry = index;
    writeComp = 0;
}

void ColourRegisters::writeComponent(int16_t value) {
    std::lock_guard g(lock);
    // Entry 2's green lands at 2 * 3 + 1 = 7, and the highest slot is 255 * 3 + 2 = 767, so the
    // byte-sized entry index needs no bounds check.
    rgb[writeEntry * 3u + writeComp] = uint8_t(value) & 63;
    if (++writeComp == 3) {
        writeComp = 0;
        ++writeEntry;
    }
    changes.fetch_add(1, std::memory_order_release);
}

uint8_t ColourRegisters::readComponent() {
    std::lock_guard g(lock);
    uint8_t v = rgb[readEntry * 3u + readComp];
    // The read position is separate from the write position, so reading never disturbs a write
    // sequence under way.
    if (++readComp == 3) {
        readComp = 0;
        ++readEntry;
    }
    return v;
}

void ColourRegisters::snapshot(std::array<uint8_t, 768>& out) const {
    std::lock_guard g(lock);
    out = rgb;
}
