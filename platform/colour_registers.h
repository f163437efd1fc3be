// colour_registers.h -- the 256 colour registers (DAC): index registers, auto-advance, 6 bits kept
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

struct ColourRegisters {
    // Starts a read sequence at entry index (port 3C7h).
    void setReadIndex(uint8_t index);
    // Starts a write sequence at entry index (port 3C8h).
    void setWriteIndex(uint8_t index);
    // Writes the next component of the write sequence; the low 6 bits of the byte are kept.
    // After blue the entry index advances (255 wraps to 0).
    void writeComponent(int16_t value);
    // Reads the next component of the read sequence, 0..63, advancing likewise.
    uint8_t readComponent();

    // A copy of all 768 components (entry 0 red first) for presenting; safe from another thread.
    void snapshot(std::array<uint8_t, 768>& out) const;
    // Bumped on every component write: a presenter rebuilds its colour lookup only on a change.
    uint32_t generation() const { return changes.load(std::memory_order_acquire); }

  private:
    mutable std::mutex lock;
    std::array<uint8_t, 768> rgb{};
    uint8_t readEntry = 0, readComp = 0;
    uint8_t writeEntry = 0, writeComp = 0;
    std::atomic<uint32_t> changes{0};
};
