// map_layers.h -- drawing the far, main and near layers, and enemies entering from the map
#pragma once

#include "display/page.h"
#include "game/state.h"

constexpr int LAST_SCREEN_COLUMN = 20; // partly visible whenever the fine offset is not 0

// Columns left of the edge carry tiles wider than 16 pixels in from off screen; at the very
// start of the level there is nothing to the left to show.
inline int firstScreenColumn(int16_t layerColumn) {
    return layerColumn > 5 ? -4 : 0;
}

// A visible map cell that holds a tile: its screen column and row, where the tile is drawn and
// which one it is.
struct PlacedTile {
    int16_t column, row;
    int16_t x, y;
    int16_t tile;
};

// Calls visit(PlacedTile) for every cell of a layer's visible part that holds a tile, in drawing
// order: rows 0 to 10, each from screen column `first` to the last. column(j) is the map column
// under screen column j and tile(cell) the byte the layer keeps in a cell. A column outside the
// map fails as the read of that cell, after the tiles before it in the first row.
//
// Most cells are empty. Each row's cells are read first, leaving a bit per cell that holds a
// tile, and the bits then lead the visits past the empty cells without a test for each.
template <class Map, class Column, class Tile, class Visit>
void forEachTile(const Map& map, int first, int16_t fine, Column column, Tile tile, Visit visit) {
    constexpr std::size_t ROWS = Map::rows;
    const int16_t* cells[LAST_SCREEN_COLUMN + 5]; // each column's rows, side by side
    int end = first;
    for (; end <= LAST_SCREEN_COLUMN; ++end) {
        long c = column(end);
        if (c < Map::lo1 || c > Map::hi1) break;
        cells[end - first] = &map(c, Map::lo2);
    }
    const int count = end - first;
    for (std::size_t row = 0; row < ROWS; ++row) {
        uint32_t filled = 0; // bit k: screen column first + k
        for (int k = 0; k < count; ++k) filled |= uint32_t(tile(cells[k][row]) > 0) << k;
        for (; filled != 0; filled &= filled - 1) {
            int k = __builtin_ctz(filled);
            int j = first + k;
            visit(PlacedTile{int16_t(j), int16_t(row), int16_t(16 * j - fine), int16_t(16 * row),
                             tile(cells[k][row])});
        }
        if (end <= LAST_SCREEN_COLUMN) (void)map(column(end), Map::lo2 + long(row));
    }
}

// The main layer's tiles, the low bytes of the level map: what it draws and what the collision
// phase tests against.
template <class Visit>
void forEachMainTile(const LevelMap& levelCells, const Level& levelState, Visit visit) {
    forEachTile(
        levelCells, firstScreenColumn(levelState.mainColumn), levelState.mainFine,
        [&](int j) { return long(levelState.mainColumn) + j; }, lowByte, visit);
}

// Front flag -1 draws the near layer; any other value the far layer, then the main layer.
void drawMapLayers(const LevelMap& levelCells, const SceneryMap& sceneryCells,
                   const Level& levelState, int16_t front);
// Creates the actors of the column entering at the right edge; called when mainFine is 0.
void spawnFromMap(ActorTable& actorTable, LevelMap& levelCells, const Level& levelState);
