// test_page.cpp -- page fill and copy, cell bytes, trig tables, colour registers
#include <bit>
#include <cstring>
#include <gtest/gtest.h>

#include "display/page.h"
#include "display/sprite.h"
#include "game/state.h"
#include "game/trig.h"
#include "platform/headless/headless.h"

TEST(Page, FillKeepsOnlyTheLowByteAndCopyGoesToTheDisplay) {
    HeadlessPlatform p;
    installPlatform(&p);
    static uint8_t surface[PAGE_BYTES];
    fillPage(surface, 261);
    for (uint8_t b : surface) ASSERT_EQ(b, 5);
    copyPage(p.displayMemory(), surface);
    EXPECT_EQ(std::memcmp(p.displayMemory(), surface, PAGE_BYTES), 0);
    EXPECT_EQ(p.framesShown, 1);
    installPlatform(nullptr);
}

TEST(Page, CopyAndClearIsACopyThenAFillOnEveryPath) {
    HeadlessPlatform p;
    installPlatform(&p);
    static uint8_t source[PAGE_BYTES], drawn[PAGE_BYTES], away[PAGE_BYTES + 1];
    for (int i = 0; i < PAGE_BYTES; ++i) drawn[i] = uint8_t(i * 7 + i / 320);
    for (PixelPath path : availablePixelPaths()) {
        SCOPED_TRACE(pixelPathName(path));
        usePixelPath(path);
        std::memcpy(source, drawn, PAGE_BYTES);
        copyPageAndClear(away + 1, source); // a destination off the source's alignment
        EXPECT_EQ(std::memcmp(away + 1, drawn, PAGE_BYTES), 0);
        for (uint8_t b : source) ASSERT_EQ(b, 0);
        std::memcpy(source, drawn, PAGE_BYTES);
        copyPageAndClear(p.displayMemory(), source);
        EXPECT_EQ(std::memcmp(p.displayMemory(), drawn, PAGE_BYTES), 0);
    }
    EXPECT_EQ(p.framesShown, long(availablePixelPaths().size())); // only the display's copies
    usePixelPath(bestPixelPath());
    installPlatform(nullptr);
}

TEST(Page, CellBytes) {
    EXPECT_EQ(highByte(-1), 255);
    EXPECT_EQ(lowByte(-1), 255);
    EXPECT_EQ(highByte(25 * 256 + 7), 25);
    EXPECT_EQ(lowByte(25 * 256 + 7), 7);
    int16_t cell = 7;
    setCellHigh(cell, 25);
    EXPECT_EQ(cell, 25 * 256 + 7);
    setCellLow(cell, 0);
    EXPECT_EQ(cell, 25 * 256);
    setCellHigh(cell, 0x1FF); // only the low 8 bits count
    EXPECT_EQ(cell, int16_t(0xFF00));
}

TEST(Trig, TablesUseThePiOfTheGameToTheBit) {
    EXPECT_EQ(std::bit_cast<uint32_t>(TRIG_PI), 0x40490FDCu);
    TrigTable s("sinTable"), c("cosTable");
    buildTrigTables(s, c);
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(s[90], 1.0f);
    EXPECT_EQ(c[180], -1.0f);
    // The radian value of 90 degrees is one unit above the single nearest pi/2.
    EXPECT_NEAR(c[90], -1.6292068e-7f, 1e-13f);
    EXPECT_NEAR(s[180], -3.2584137e-7f, 1e-13f);
    EXPECT_LT(c[90], 0.0f);
}

TEST(ColourRegisters, IndexAutoAdvanceAndSixBits) {
    ColourRegisters dac;
    dac.setWriteIndex(255);
    for (int16_t v : {0x41, 2, 3, 4, 5, 6}) dac.writeComponent(v); // entry 255, then 0
    dac.setReadIndex(255);
    EXPECT_EQ(dac.readComponent(), 1); // 41h keeps its low 6 bits
    EXPECT_EQ(dac.readComponent(), 2);
    EXPECT_EQ(dac.readComponent(), 3);
    EXPECT_EQ(dac.readComponent(), 4); // advanced and wrapped to entry 0
    dac.setWriteIndex(1);
    dac.writeComponent(9);
    dac.setWriteIndex(2); // a new index restarts the component count
    dac.writeComponent(10);
    dac.setReadIndex(2);
    EXPECT_EQ(dac.readComponent(), 10);
}
