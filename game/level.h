// level.h -- the level map, its generation at start-up and the scroll of its three layers
#pragma once

#include "game/state.h"

constexpr float LEVEL_SCROLL_LIMIT = 7872.0f; // the anchor of column 512 at x 320
constexpr int16_t NEAR_LAYER_SPAN = 2320;     // 145 columns of 16

// Generates both maps and the record; sceneryMap must be all zero.
void buildLevel(Level& levelState, LevelMap& levelCells, SceneryMap& sceneryCells);
// Advances the scroll by one frame; first thing in every frame.
void scrollStep(Level& levelState);

// The scenery wave's phase of a row: time / (row + 1) rounded to a whole number; out of the
// 32-bit range raises "Overflow".
int32_t wavePhase(float time, long row);
// The scenery wave: a * 1128 + b * 128 as the x87's 64 bits evaluate it, rounded to 16 bits;
// out of range raises "Overflow".
int16_t waveHeight(float a, float b);
