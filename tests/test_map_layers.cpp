// test_map_layers.cpp -- which tile lands where in the three layers, and enemies from the map
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "display/page.h"
#include "game/level.h"
#include "game/map_layers.h"
#include "game/state.h"
#include "platform/headless/headless.h"
#include "tests/bank_fixture.h"
#include "tests/sprite_fixtures.h"

namespace {
constexpr int16_t DOT = 1;   // one pixel of colour 0x35 at the anchor
constexpr int16_t REACH = 2; // 80 x 1, only its last pixel set (0x35): shows a cell left of 0
constexpr int16_t PAIR = 3;  // 2 x 1: 0x47 then empty
constexpr int16_t TALL = 4;  // 1 x 17 of 0x26: reaches into the row below
constexpr int16_t CELL = 5;  // 16 x 16, only rows 3 and 9 set (0x51 and holes): fills its cell
constexpr int16_t BLOCK = 6; // 16 x 45, rows in turn whole (0x62), empty and with holes (0x63)

struct MapLayersTest : ::testing::Test {
    HeadlessPlatform p;
    void SetUp() override {
        resetGameState();
        installPlatform(&p);
        std::vector<uint8_t> reach(80, 0);
        reach[79] = 0x35;
        std::vector<uint8_t> cell(256, 0);
        for (int i = 0; i < 16; i += 3) cell[3 * 16 + i] = cell[9 * 16 + 15 - i] = 0x51;
        std::vector<uint8_t> block(16 * 45, 0);
        for (int i = 0; i < 16 * 45; ++i)
            if (i / 16 % 3 == 0 || (i / 16 % 3 == 2 && i % 5 != 0))
                block[i] = i / 16 % 3 ? 0x63 : 0x62;
        buildBank(tileBank, tileIndex,
                  {{1, 1, {0x35}},
                   {80, 1, reach},
                   {2, 1, {0x47, 0}},
                   {1, 17, std::vector<uint8_t>(17, 0x26)},
                   {16, 16, cell},
                   {16, 45, block}});
    }
    void TearDown() override { installPlatform(nullptr); }

    // The places of every non-zero pixel on the page, as x + 320 * y.
    std::vector<int> litPixels() const {
        std::vector<int> lit;
        for (int i = 0; i < PAGE_BYTES; ++i)
            if (page[i] != 0) lit.push_back(i);
        return lit;
    }
};

Level nearAt(int16_t nearX) {
    Level l{};
    l.nearX = nearX;
    l.nearColumn = int16_t(nearX / 16);
    l.nearFine = int16_t(nearX % 16);
    return l;
}
} // namespace

TEST_F(MapLayersTest, NearLayerScreenColumnsWrapRoundTheMap) {
    struct Case {
        int16_t nearX;
        long column;
        int16_t tile;
        int x; // of the lit pixel in row 3 (y 48); -1: nothing drawn
    };
    const Case cases[] = {
        {2245, 0, DOT, 75},     // nearColumn 140, fine 5: screen column 5 shows map column 0
        {2245, 15, DOT, 315},   // screen column 20 shows 15
        {2245, 16, DOT, -1},    // one past screen column 20
        {2245, 144, DOT, 59},   // screen column 4
        {2245, 136, REACH, 10}, // screen column -4 at x -69
        {2245, 135, REACH, -1}, {2320, 0, DOT, 0}, // nearColumn 145: the same picture as nearX 0
        {0, 0, DOT, 0},         {2320, 144, REACH, 63}, // screen column -1
        {0, 144, REACH, -1}, // at the start nothing is drawn left of screen column 0
        {80, 1, REACH, -1},  // nearColumn 5: still from screen column 0
        {96, 2, REACH, 15},  // nearColumn 6: from screen column -4
    };
    for (const Case& c : cases) {
        sceneryMap.cells = {};
        fillPage(page, 0);
        setCellHigh(sceneryMap(c.column, 3), c.tile);
        drawMapLayers(levelMap, sceneryMap, nearAt(c.nearX), -1);
        std::vector<int> want;
        if (c.x >= 0) want.push_back(48 * 320 + c.x);
        EXPECT_EQ(litPixels(), want) << "nearX " << c.nearX << " column " << c.column;
    }
}

TEST_F(MapLayersTest, BackLayersStartLeftOfTheEdgeFromColumnSix) {
    struct Case {
        bool far;
        int16_t layerColumn, fine;
        long column;
        int16_t tile;
        int x; // -1: nothing
    };
    const Case cases[] = {
        {false, 5, 0, 1, REACH, -1},  {false, 6, 0, 2, REACH, 15}, {false, 6, 0, 1, REACH, -1},
        {false, 10, 7, 30, DOT, 313}, {false, 10, 7, 31, DOT, -1}, {true, 5, 0, 1, REACH, -1},
        {true, 6, 3, 2, REACH, 12},   {true, 6, 3, 26, DOT, 317},
    };
    for (const Case& c : cases) {
        levelMap.cells = {};
        sceneryMap.cells = {};
        fillPage(page, 0);
        Level l{};
        if (c.far) {
            l.farColumn = c.layerColumn;
            l.farFine = c.fine;
            setCellLow(sceneryMap(c.column, 3), c.tile);
        } else {
            l.mainColumn = c.layerColumn;
            l.mainFine = c.fine;
            setCellLow(levelMap(c.column, 3), c.tile);
        }
        drawMapLayers(levelMap, sceneryMap, l, 0);
        std::vector<int> want;
        if (c.x >= 0) want.push_back(48 * 320 + c.x);
        EXPECT_EQ(litPixels(), want)
            << (c.far ? "far " : "main ") << c.layerColumn << " column " << c.column;
    }
}

TEST_F(MapLayersTest, EachLayerHasItsDrawingModeAndOrder) {
    // Over a page of 0x23 a PAIR tile: opaque writes its empty pixel, transparent skips it,
    // translucent mixes 0x47 with 0x23 into 0x45.
    struct Case {
        const char* layer;
        int16_t front;
        uint8_t left, right;
    };
    const Case cases[] = {
        {"far", 0, 0x47, 0x00}, {"main", 0, 0x47, 0x23}, {"near", -1, 0x45, 0x23}};
    for (const Case& c : cases) {
        levelMap.cells = {};
        sceneryMap.cells = {};
        fillPage(page, 0x23);
        if (c.layer[0] == 'f') setCellLow(sceneryMap(1, 2), PAIR);
        if (c.layer[0] == 'm') setCellLow(levelMap(1, 2), PAIR);
        if (c.layer[0] == 'n') setCellHigh(sceneryMap(1, 2), PAIR);
        drawMapLayers(levelMap, sceneryMap, Level{}, c.front);
        EXPECT_EQ(page[32 * 320 + 16], c.left) << c.layer;
        EXPECT_EQ(page[32 * 320 + 17], c.right) << c.layer;
    }

    // Front flag 0: main over far, a lower row over the one above; the near layer not at all.
    levelMap.cells = {};
    sceneryMap.cells = {};
    fillPage(page, 0);
    setCellLow(sceneryMap(0, 0), TALL);
    setCellLow(sceneryMap(0, 1), DOT);
    setCellLow(levelMap(2, 0), TALL);
    setCellLow(sceneryMap(2, 0), PAIR);
    setCellHigh(sceneryMap(4, 0), DOT);
    drawMapLayers(levelMap, sceneryMap, Level{}, 0);
    EXPECT_EQ(page[15 * 320 + 0], 0x26);
    EXPECT_EQ(page[16 * 320 + 0], 0x35); // row 1's tile over row 0's tall one
    EXPECT_EQ(page[0 * 320 + 32], 0x26); // main over far
    EXPECT_EQ(page[0 * 320 + 64], 0x00); // near layer left out

    // Front flag -1 draws the near layer only.
    fillPage(page, 0);
    drawMapLayers(levelMap, sceneryMap, Level{}, -1);
    EXPECT_EQ(litPixels(), std::vector<int>{64});
}

// The frame keeps the three layers' tiles from one frame to the next while their map column stays,
// and draws the far and main layers' from their sorted rows or in joined runs: on every path it
// draws what reading them afresh draws, as the layers scroll through columns, the near layer round
// the map's end and on past the level's end.
TEST_F(MapLayersTest, KeptLayersDrawWhatFreshlyReadOnesDraw) {
    std::mt19937 rng(5);
    for (long c = SceneryMap::lo1; c <= SceneryMap::hi1; ++c)
        for (long row = 0; row <= 10; ++row) {
            // Up to column 124 the far layer's tiles keep to their cells (DOT, PAIR, CELL); from
            // there on REACH and TALL reach into their neighbours'.
            const int16_t far = int16_t(c < 125 ? (rng() % 2 == 0 ? CELL : PAIR) : 1 + rng() % 5);
            setCellLow(sceneryMap(c, row), int16_t(rng() % 3 == 0 ? far : 0));
            setCellHigh(sceneryMap(c, row), int16_t(rng() % 3 == 0 ? 1 + rng() % 5 : 0));
        }
    // Runs of 16-pixel tiles of one height, and of mixed heights, in the main layer.
    for (long c = LevelMap::lo1; c <= LevelMap::hi1; ++c)
        for (long row = 0; row <= 10; ++row) {
            const int16_t tile = int16_t(rng() % 3 == 0 ? 1 + rng() % 6 : rng() % 2 ? CELL : BLOCK);
            setCellLow(levelMap(c, row), int16_t(rng() % 2 == 0 ? tile : 0));
        }
    fixtures::onEveryPixelPath([&] {
        Level l{};
        l.scrollSpeed = 3.7f;
        l.scrollX = LEVEL_SCROLL_LIMIT - 1500;
        l.nearX = 1900;
        KeptMainTiles mainTiles;
        KeptSceneryTiles farTiles, nearTiles;
        TrimmedTiles nearTrimmed;
        SortedTiles backSorted;
        std::vector<uint8_t> fresh(PAGE_BYTES);
        for (int frame = 0; frame < 500; ++frame) {
            scrollStep(l);
            fillPage(page, 0);
            drawMapLayers(levelMap, sceneryMap, l, 0);
            drawMapLayers(levelMap, sceneryMap, l, -1);
            std::memcpy(fresh.data(), page, PAGE_BYTES);
            fillPage(page, 0);
            keepMainTiles(mainTiles, levelMap, l);
            drawBackLayers(sceneryMap, l, mainTiles, farTiles, backSorted);
            drawNearLayer(sceneryMap, l, nearTiles, nearTrimmed);
            ASSERT_EQ(std::memcmp(page, fresh.data(), PAGE_BYTES), 0)
                << "frame " << frame << " main " << l.mainColumn << "+" << l.mainFine << " far "
                << l.farColumn << "+" << l.farFine << " near " << l.nearColumn << "+" << l.nearFine;
        }
        EXPECT_NE(l.atEnd, 0);
    });
}

TEST_F(MapLayersTest, SpawnTakesTheLowestFreeSlotPerRowAndConsumesTheCode) {
    for (long i = 0; i <= 50; ++i) actors[i].active = int16_t(i < 8 && i != 2 && i != 4 ? -1 : 0);
    actors[4].kind = 77; // a free slot is overwritten whole
    actors[4].bank = 9;
    Level l{};
    l.mainColumn = 1; // the entering column is 21
    setCellHigh(levelMap(21, 0), ACTOR_ENEMY);
    setCellHigh(levelMap(21, 4), ACTOR_ENEMY);
    setCellHigh(levelMap(21, 6), 7); // no template: the slot stays free, the code is used up
    setCellHigh(levelMap(21, 10), ACTOR_EXPLOSION);
    setCellLow(levelMap(21, 10), 9);
    setCellHigh(levelMap(20, 5), ACTOR_ENEMY); // not the entering column
    setCellHigh(levelMap(22, 5), ACTOR_ENEMY);

    spawnFromMap(actors, levelMap, l);

    struct Want {
        long slot;
        int16_t kind;
        float y;
        int16_t bank;
    };
    const Want wants[] = {{2, 25, 0.0f, 1}, {4, 25, 64.0f, 1}, {8, 100, 160.0f, 2}};
    for (const Want& w : wants) {
        const Actor& a = actors[w.slot];
        EXPECT_EQ(a.active, -1) << w.slot;
        EXPECT_EQ(a.kind, w.kind) << w.slot;
        EXPECT_EQ(a.posX, 320.0f) << w.slot;
        EXPECT_EQ(a.posY, w.y) << w.slot;
        EXPECT_EQ(a.bank, w.bank) << w.slot;
    }
    EXPECT_EQ(actors[9].active, 0);
    for (long row = 0; row <= 10; ++row) EXPECT_EQ(highByte(levelMap(21, row)), 0) << row;
    EXPECT_EQ(lowByte(levelMap(21, 10)), 9);
    EXPECT_EQ(highByte(levelMap(20, 5)), ACTOR_ENEMY);
    EXPECT_EQ(highByte(levelMap(22, 5)), ACTOR_ENEMY);
}

TEST_F(MapLayersTest, FullTableKeepsTheCodeWhileItsColumnIsEntering) {
    // Frames as the main loop runs them: scrollX 15.5, 16.0 and 16.5 stand on a whole tile with
    // column 21 entering; the slot freed in the third of them still gets the enemy.
    for (long i = 0; i <= 50; ++i) actors[i].active = -1;
    setCellHigh(levelMap(21, 3), ACTOR_ENEMY);
    Level l{};
    l.scrollSpeed = 0.5f;
    l.scrollX = 15.0f;
    std::vector<int> spawnCalls;
    for (int frame = 1; frame <= 4; ++frame) {
        scrollStep(l);
        if (frame == 3) actors[17].active = 0;
        if (l.mainFine == 0) {
            spawnCalls.push_back(frame);
            spawnFromMap(actors, levelMap, l);
        }
        if (frame < 3) { EXPECT_EQ(highByte(levelMap(21, 3)), ACTOR_ENEMY) << frame; }
    }
    EXPECT_EQ(spawnCalls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(highByte(levelMap(21, 3)), 0);
    EXPECT_EQ(actors[17].kind, ACTOR_ENEMY);
    EXPECT_EQ(actors[17].posY, 48.0f);
}
