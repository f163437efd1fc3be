// test_level.cpp -- scrolling sequences and the structure of the generated level
#include <gtest/gtest.h>
#include <vector>

#include "display/page.h"
#include "game/level.h"
#include "game/state.h"
#include "game/trig.h"
#include "platform/headless/headless.h"

namespace {
// A clock that moves on by one second at every reading, and a random source that always gives
// the same value, so a whole level can be worked out by hand.
struct HandPlatform : HeadlessPlatform {
    float fixedRandom = 0.75f;
    long clockReads = 0, randomDraws = 0;
    float timeOfDay() override { return float(clockReads++); }
    float randomUnit() override {
        ++randomDraws;
        return fixedRandom;
    }
};

struct LevelTest : ::testing::Test {
    HeadlessPlatform p;
    void SetUp() override {
        resetGameState();
        installPlatform(&p);
    }
    void TearDown() override { installPlatform(nullptr); }
};

struct LevelByHandTest : ::testing::Test {
    HandPlatform p;
    void SetUp() override {
        resetGameState();
        installPlatform(&p);
    }
    void TearDown() override { installPlatform(nullptr); }
};

Level scrolledFrom(float scrollX, int16_t nearX = 0) {
    Level l{};
    l.scrollSpeed = 0.5f;
    l.scrollX = scrollX;
    l.nearX = nearX;
    l.nearFine = int16_t(nearX % 16);
    return l;
}
} // namespace

TEST_F(LevelTest, MainPositionRoundsTiesToEven) {
    Level l = scrolledFrom(0.0f);
    const int expected[] = {0, 1, 2, 2, 2, 3, 4, 4, 4, 5};
    for (int e : expected) {
        scrollStep(l);
        EXPECT_EQ(l.mainColumn * 16 + l.mainFine, e) << "scrollX " << l.scrollX;
    }
}

TEST_F(LevelTest, LayerColumnsAndFineOffsets) {
    struct Case {
        float before; // scrollX before the step
        int16_t mainColumn, mainFine, farColumn, farFine;
    };
    const Case cases[] = {
        {14.5f, 0, 15, 0, 4}, // 15.0
        {15.0f, 1, 0, 0, 4},  // 15.5 rounds to 16
        {15.5f, 1, 0, 0, 4},  // 16.0
        {16.0f, 1, 0, 0, 4},  // 16.5 rounds to 16: three frames on a whole tile
        {16.5f, 1, 1, 0, 4},  // 17.0
        {61.5f, 3, 14, 1, 0}, // 62.0; far 15.5 rounds to 16
        {65.5f, 4, 2, 1, 0},  // 66.0; far 16.5 rounds to 16
        {7870.5f, 491, 15, 123, 0}, {7871.5f, 492, 0, 123, 0}, // reaches the limit
        {7872.0f, 492, 0, 123, 0},                             // held at the limit
    };
    for (const Case& c : cases) {
        Level l = scrolledFrom(c.before);
        scrollStep(l);
        EXPECT_EQ(l.mainColumn, c.mainColumn) << c.before;
        EXPECT_EQ(l.mainFine, c.mainFine) << c.before;
        EXPECT_EQ(l.farColumn, c.farColumn) << c.before;
        EXPECT_EQ(l.farFine, c.farFine) << c.before;
        EXPECT_EQ(l.atEnd, c.before >= 7871.5f ? -1 : 0) << c.before;
        EXPECT_LE(l.scrollX, 7872.0f);
    }
}

TEST_F(LevelTest, NearLayerWrapsFrom2320ToZero) {
    Level l = scrolledFrom(100.0f, 2318);
    const int16_t nearX[] = {2319, 2320, 0, 1};
    const int16_t nearColumn[] = {144, 145, 0, 0};
    const int16_t nearFine[] = {15, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        scrollStep(l);
        EXPECT_EQ(l.nearX, nearX[i]);
        EXPECT_EQ(l.nearColumn, nearColumn[i]);
        EXPECT_EQ(l.nearFine, nearFine[i]);
    }
}

TEST_F(LevelTest, AfterTheEndTheNearLayerStopsOnAWholeStep) {
    struct Case {
        int16_t nearX, stopsAt;
        int frames; // frames in which it still moves
    };
    const Case cases[] = {{97, 112, 15}, {100, 112, 12}, {96, 96, 0}, {2319, 2320, 1}};
    for (const Case& c : cases) {
        Level l = scrolledFrom(7871.5f, c.nearX);
        int moved = 0;
        for (int frame = 0; frame < 40; ++frame) {
            int16_t before = l.nearX;
            scrollStep(l);
            if (l.nearX != before) ++moved;
            EXPECT_EQ(l.scrollX, 7872.0f);
            EXPECT_EQ(l.mainColumn, 492);
            EXPECT_EQ(l.mainFine, 0);
        }
        EXPECT_EQ(l.nearX, c.stopsAt) << c.nearX;
        EXPECT_EQ(moved, c.frames) << c.nearX;
        EXPECT_EQ(l.atEnd, -1);
    }
}

TEST_F(LevelTest, BuiltLevelRecordAndMainLayer) {
    buildTrigTables(sinTable, cosTable);
    buildLevel(level, levelMap, sceneryMap);
    EXPECT_EQ(level.scrollX, 0.5f);
    EXPECT_EQ(level.scrollSpeed, 0.5f);
    EXPECT_EQ(level.mainFine, 0);
    EXPECT_EQ(level.mainColumn, 0);
    EXPECT_EQ(level.farFine, 0);
    EXPECT_EQ(level.farColumn, 0);
    EXPECT_EQ(level.nearX, 1);
    EXPECT_EQ(level.nearColumn, 0);
    EXPECT_EQ(level.nearFine, 1);
    EXPECT_EQ(level.atEnd, 0);
    EXPECT_EQ(level.extraA, 0.1f);
    EXPECT_EQ(level.extraB, 2.5f);
    EXPECT_EQ(level.extraFlag, -1);

    struct Cell {
        long column, row;
        int16_t tile;
    };
    const Cell cells[] = {
        {0, 10, 6},   {1, 10, 7},  {13, 10, 19}, {14, 10, 5},  {15, 10, 6},  {512, 10, 8},
        {14, 7, 21},  {14, 4, 20}, {29, 7, 21},  {29, 4, 0},   {44, 4, 20},  {494, 4, 20},
        {509, 7, 21}, {509, 4, 0}, {13, 7, 0},   {512, 0, 15}, {512, 9, 15}, {511, 9, 0},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(lowByte(levelMap(c.column, c.row)), c.tile) << c.column << "," << c.row;

    // 513 floor tiles, 34 of tile 21, 17 of tile 20 and the 10 wall tiles: nothing else.
    long terrain = 0;
    for (long column = 0; column <= 512; ++column)
        for (long row = 0; row <= 10; ++row)
            if (lowByte(levelMap(column, row)) != 0) ++terrain;
    EXPECT_EQ(terrain, 513 + 34 + 17 + 10);
}

TEST_F(LevelTest, SpawnCodesAreEnemiesInAboutOneCellInFifteen) {
    buildTrigTables(sinTable, cosTable);
    buildLevel(level, levelMap, sceneryMap);
    long codes = 0;
    for (long row = 0; row <= 10; ++row) {
        long inRow = 0;
        for (long column = 0; column <= 512; ++column) {
            int16_t code = highByte(levelMap(column, row));
            ASSERT_TRUE(code == 0 || code == ACTOR_ENEMY) << column << "," << row;
            if (code) ++inRow;
        }
        EXPECT_GT(inRow, 0) << "row " << row; // about 34 in every row, the floor row included
        codes += inRow;
    }
    EXPECT_GT(codes, 300); // 5643 cells / 15 = 376
    EXPECT_LT(codes, 450);
}

TEST_F(LevelByHandTest, FarTilesFollowTheWaveWithTheClockReadForEveryCell) {
    // Every sine 1/1128 but entry 0: v is 1 (no far tile) unless i1 is 0, where the tile is
    // floor(0.75 * 4) = 3. The clock reads 0, 1, 2, ... cell by cell.
    for (long i = 0; i <= 359; ++i) sinTable[i] = 1.0f / 1128.0f;
    sinTable[0] = 0.0f;
    buildLevel(level, levelMap, sceneryMap);

    struct Cell {
        long column, row;
        int16_t tile;
    };
    const Cell cells[] = {
        {0, 0, 3},   {1, 0, 0},   {127, 0, 0}, {128, 0, 3}, {129, 0, 0}, // t = column
        {109, 1, 0}, {110, 1, 3}, {111, 1, 3}, {112, 1, 3}, {113, 1, 0}, // t / 2 near 128
        {92, 2, 0},  {93, 2, 3},  {95, 2, 3},  {96, 2, 0},               // t / 3 near 128
    };
    for (const Cell& c : cells)
        EXPECT_EQ(lowByte(sceneryMap(c.column, c.row)), c.tile) << c.column << "," << c.row;
    EXPECT_EQ(p.clockReads, 11 * 145);
}

TEST_F(LevelByHandTest, NearTilesAlternateBetweenRowPassesAndTheDrawsAreCounted) {
    buildLevel(level, levelMap, sceneryMap);
    // With every draw 0.75 the near tile is 29, always in row 7; no cell gets a spawn code.
    for (long column = 0; column <= 144; ++column)
        for (long row = 0; row <= 10; ++row) {
            int16_t expected = 0;
            if (column == 144)
                expected = 15;
            else if (column % 8 == 0 && row == 7)
                expected = 29; // columns 0, 16, ... from even passes, 8, 24, ... from odd ones
            EXPECT_EQ(highByte(sceneryMap(column, row)), expected) << column << "," << row;
        }
    for (long column = 0; column <= 512; ++column)
        for (long row = 0; row <= 10; ++row) ASSERT_EQ(highByte(levelMap(column, row)), 0);
    // 5643 spawn draws, 1595 far draws, 209 near-row draws and 105 near-tile draws.
    EXPECT_EQ(p.randomDraws, 5643 + 1595 + 209 + 105);
}
