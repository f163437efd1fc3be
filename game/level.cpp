// level.cpp -- level generation at start-up and the per-frame scroll of its three layers
#include "game/level.h"

#include <cmath>

#include "display/page.h"
#include "runtime/numbers.h"

namespace {
constexpr int16_t NEAR_LAYER_WRAP = 2321; // one more than the span, see scrollStep
constexpr float NEAR_LAYER_FACTOR = 2.0f;
constexpr float FAR_LAYER_FACTOR = 0.25f;
constexpr int16_t ENEMY_SPAWN_CODE = 25;
constexpr int16_t END_WALL_TILE = 15;
constexpr int16_t TOP_OBSTACLE_TILE = 20;
constexpr int16_t LOW_OBSTACLE_TILE = 21;
constexpr int16_t FIRST_NEAR_TILE = 22;

// floor(r * n) for a draw r in [0, 1): 0..n-1. A single times a small whole number is exact in
// double, as in the x87's 64 bits.
int16_t drawBelow(int n) {
    return int16_t(std::floor(double(platform().randomUnit()) * n));
}

void placeSpawnCodes(LevelMap& levelMap) {
    for (long row = 0; row <= 10; ++row)
        for (long column = 0; column <= 512; ++column)
            setCellHigh(levelMap(column, row), drawBelow(15) == 1 ? ENEMY_SPAWN_CODE : 0);
}

// Far tiles 1..3 along a wave whose phase per row comes from the clock; near tiles in every
// other multiple-of-8 column, alternating across rows because placeNear carries over.
void placeScenery(SceneryMap& sceneryMap) {
    int16_t placeNear = 0;
    for (long row = 0; row <= 10; ++row)
        for (long column = 0; column <= 144; ++column) {
            int32_t i1 = wavePhase(platform().timeOfDay(), row) & 127;
            int32_t i2 = int32_t(column + row) & 127;
            int16_t v = int16_t(waveHeight(sinTable[i1], sinTable[i2]) & 255);
            int16_t k = drawBelow(4);
            setCellLow(sceneryMap(column, row), (v & 7) == 0 ? k : 0);
            if ((column & 7) == 0) {
                int16_t nearRow = drawBelow(10);
                placeNear = int16_t(~placeNear);
                if (placeNear == -1)
                    setCellHigh(sceneryMap(column, nearRow),
                                int16_t(drawBelow(10) + FIRST_NEAR_TILE));
            }
        }
}

// The floor cycles through tiles 6..19, 5; every 15th column carries tile 21 in row 7 and every
// other one of those tile 20 in row 4.
void placeFloorAndObstacles(LevelMap& levelMap) {
    int16_t m = 0;
    int16_t placeTop = 0;
    for (long column = 0; column <= 512; ++column) {
        m = int16_t((m + 1) % 15);
        setCellLow(levelMap(column, 10), int16_t(m + 5));
        if (m == 0) {
            setCellLow(levelMap(column, 7), LOW_OBSTACLE_TILE);
            placeTop = int16_t(~placeTop);
            if (placeTop == -1) setCellLow(levelMap(column, 4), TOP_OBSTACLE_TILE);
        }
    }
}
} // namespace

int32_t wavePhase(float time, long row) {
    // A single over a whole number up to 11 is a half exactly or lies at least 2^-24 of itself
    // (or 1/22) away from every half: far beyond double's rounding, so it rounds and overflows
    // as in the x87's 64 bits.
    return roundToInt32(double(time) / double(row + 1));
}

int16_t waveHeight(float a, float b) {
    // Both products are exact in double; a sum exact there is exact in the x87's 64 bits too.
    double x = double(a) * 1128, y = double(b) * 128;
    if (sumIsExact(x, y)) return roundToInt16(x + y);
    return roundToInt16(static_cast<long double>(a) * 1128 + static_cast<long double>(b) * 128);
}

void buildLevel(Level& levelState, LevelMap& levelCells, SceneryMap& sceneryCells) {
    levelState = {};
    levelState.scrollSpeed = 0.5f;
    levelState.extraA = 0.1f;
    levelState.extraB = 2.5f;
    levelState.extraFlag = -1;

    levelCells.cells = {};
    placeSpawnCodes(levelCells);
    placeScenery(sceneryCells);
    for (long row = 0; row <= 10; ++row) {
        setCellHigh(sceneryCells(144, row), END_WALL_TILE);
        setCellLow(levelCells(512, row), END_WALL_TILE);
    }
    placeFloorAndObstacles(levelCells);
    scrollStep(levelState);
}

void scrollStep(Level& levelState) {
    // One operation on singles: the single the x87's 64 bits give too (64 >= 2 * 24 + 2).
    levelState.scrollX = levelState.scrollX + levelState.scrollSpeed;
    if (levelState.scrollX >= LEVEL_SCROLL_LIMIT) {
        levelState.scrollX = LEVEL_SCROLL_LIMIT;
        levelState.atEnd = -1;
    }
    int32_t main = roundToInt32(levelState.scrollX);
    levelState.mainColumn = toInt16(main / 16);
    levelState.mainFine = int16_t(main & 15);
    float q = levelState.scrollX * FAR_LAYER_FACTOR;
    int32_t far = roundToInt32(q);
    levelState.farColumn = toInt16(far / 16);
    levelState.farFine = int16_t(far & 15);

    // After the end the near layer runs on until it stands on a whole 16-pixel step. Its wrap
    // subtracts 2321, so positions 2320 and 0 both occur and show the same picture.
    if (levelState.atEnd == 0 || levelState.nearFine != 0) {
        // The doubled speed is exact; a whole number plus it is exact in double unless it is under
        // 2^-11, when both forms round to the whole number, or the store overflows either way.
        levelState.nearX = roundToInt16(double(levelState.nearX) +
                                        double(levelState.scrollSpeed) * NEAR_LAYER_FACTOR);
        if (levelState.nearX > NEAR_LAYER_SPAN)
            levelState.nearX = int16_t(levelState.nearX - NEAR_LAYER_WRAP);
    }
    levelState.nearColumn = int16_t(levelState.nearX / 16);
    levelState.nearFine = int16_t(levelState.nearX % 16);
}
