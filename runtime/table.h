// table.h -- checked arrays: every element access is tested against the declared index range
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/error.h"

[[noreturn]] void raiseSubscript(const char* name, long i);
[[noreturn]] void raiseSubscript(const char* name, long i, long j);

// A fixed table with indices LO..HI, sized once; the name appears in the error message.
template <typename T, long LO, long HI> struct Table {
    static constexpr long lo = LO;
    static constexpr long hi = HI;
    static constexpr std::size_t size = std::size_t(HI - LO + 1);

    const char* name;
    std::array<T, size> cells{};

    explicit Table(const char* n) : name(n) {}
    T& operator[](long i) {
        if (i < LO || i > HI) raiseSubscript(name, i);
        return cells[std::size_t(i - LO)];
    }
    const T& operator[](long i) const {
        if (i < LO || i > HI) raiseSubscript(name, i);
        return cells[std::size_t(i - LO)];
    }
};

// A fixed two-dimensional table indexed (i, j), i in LO1..HI1, j in LO2..HI2.
template <typename T, long LO1, long HI1, long LO2, long HI2> struct Table2 {
    static constexpr long lo1 = LO1, hi1 = HI1, lo2 = LO2, hi2 = HI2;
    static constexpr std::size_t rows = std::size_t(HI2 - LO2 + 1);
    static constexpr std::size_t size = std::size_t(HI1 - LO1 + 1) * rows;

    const char* name;
    std::array<T, size> cells{};

    explicit Table2(const char* n) : name(n) {}
    T& operator()(long i, long j) {
        if (i < LO1 || i > HI1 || j < LO2 || j > HI2) raiseSubscript(name, i, j);
        return cells[std::size_t(i - LO1) * rows + std::size_t(j - LO2)];
    }
    const T& operator()(long i, long j) const {
        if (i < LO1 || i > HI1 || j < LO2 || j > HI2) raiseSubscript(name, i, j);
        return cells[std::size_t(i - LO1) * rows + std::size_t(j - LO2)];
    }
};

// A one-dimensional table that its loader sizes at run time (the image banks and their indices).
// Resizing to an empty range fails as the sizing of an array does.
template <typename T> struct DynTable {
    const char* name;
    long lo = 1;
    long hi = 0;
    std::vector<T> cells;

    explicit DynTable(const char* n) : name(n) {}

    // Elements lo..hi, all zero; hi < lo raises "Subscript out of range".
    void resize(long newLo, long newHi) {
        if (newHi < newLo) raiseSubscript(name, newHi);
        lo = newLo;
        hi = newHi;
        cells.assign(std::size_t(newHi - newLo + 1), T{});
    }
    long count() const { return hi - lo + 1; }
    T& operator[](long i) {
        if (i < lo || i > hi) raiseSubscript(name, i);
        return cells[std::size_t(i - lo)];
    }
    const T& operator[](long i) const {
        if (i < lo || i > hi) raiseSubscript(name, i);
        return cells[std::size_t(i - lo)];
    }
};
