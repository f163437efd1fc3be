// map_layers.h -- drawing the far, main and near layers, and enemies entering from the map
#pragma once

#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "display/page.h"
#include "display/sorted_rows.h"
#include "display/sprite.h"
#include "display/trimmed_image.h"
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

// The byte of a cell a layer keeps its tiles in.
enum class CellByte { Low, High };

// Calls visit(PlacedTile) for every cell of a layer's visible part whose tile byte is not 0, in
// drawing order: rows 0 to 10, each from screen column `first` to the last. column(j) is the map
// column under screen column j. A column outside the map fails as the read of that cell, after
// the tiles before it in the first row.
//
// Most cells are empty. A map keeps a column's 11 rows side by side, so two 8-row loads test a
// whole column at once, and each row gathers a bit per column, in 16-bit lanes for the first 16
// columns and for the rest, so that nothing is widened; the bits then lead the visits past the
// empty cells without a test for each.
template <class Map, class Column, class Visit>
void forEachTile(const Map& map, int first, int16_t fine, Column column, CellByte byte,
                 Visit visit) {
    static_assert(Map::rows == 11, "a column is read as rows 0..7 and rows 3..10");
    static_assert(LAST_SCREEN_COLUMN + 5 <= 32, "a row's bits are two sets of 16 columns");
    using Cells = uint16_t __attribute__((vector_size(16)));
    const int shift = byte == CellByte::Low ? 0 : 8;
    const uint16_t mask = uint16_t(0xFF << shift);

    const int16_t* cells[LAST_SCREEN_COLUMN + 5]; // screen column first + k's rows
    int end = first;
    for (; end <= LAST_SCREEN_COLUMN; ++end) {
        long c = column(end);
        if (c < Map::lo1 || c > Map::hi1) break;
        cells[end - first] = &map(c, Map::lo2);
    }
    // Bit k of a lane: screen column first + k (low) or first + 16 + k (high), built from the
    // last column down. A set cell's lane compares as all ones, so doubling and subtracting it
    // shifts a 1 in.
    Cells topLow = {}, topHigh = {}, bottomLow = {}, bottomHigh = {}; // rows 0..7, rows 3..10
    auto gather = [&](int k, Cells& top, Cells& bottom) {
        Cells upper, lower;
        std::memcpy(&upper, cells[k], sizeof upper);
        std::memcpy(&lower, cells[k] + 3, sizeof lower);
        top = top + top - Cells((upper & mask) != 0);
        bottom = bottom + bottom - Cells((lower & mask) != 0);
    };
    int from = end - first - 1;
    for (; from >= 16; --from) gather(from, topHigh, bottomHigh);
    for (; from >= 0; --from) gather(from, topLow, bottomLow);
    uint32_t top[8], bottom[8];
    for (int r = 0; r < 8; ++r) {
        top[r] = uint32_t(topLow[r]) | uint32_t(topHigh[r]) << 16;
        bottom[r] = uint32_t(bottomLow[r]) | uint32_t(bottomHigh[r]) << 16;
    }
    for (int row = 0; row < 11; ++row) {
        for (uint32_t filled = row < 8 ? top[row] : bottom[row - 3]; filled != 0;
             filled &= filled - 1) {
            int k = __builtin_ctz(filled);
            int j = first + k;
            visit(PlacedTile{int16_t(j), int16_t(row), int16_t(16 * j - fine), int16_t(16 * row),
                             int16_t((uint16_t(cells[k][row]) & mask) >> shift)});
        }
        if (end <= LAST_SCREEN_COLUMN) (void)map(column(end), Map::lo2 + row);
    }
}

// The main layer's tiles, the low bytes of the level map: what it draws and what the collision
// phase tests against.
template <class Visit>
void forEachMainTile(const LevelMap& levelCells, const Level& levelState, Visit visit) {
    forEachTile(
        levelCells, firstScreenColumn(levelState.mainColumn), levelState.mainFine,
        [&](int j) { return long(levelState.mainColumn) + j; }, CellByte::Low, visit);
}

// The main layer's tiles that have pixels, where this frame draws them: the collision phase tests
// the sprites against them, then the main layer draws them. Read as the main layer reads them, in
// its order, so a bad cell or tile fails alike, and once a frame.
struct MainLayerTiles {
    static constexpr int ROWS = 11;
    static constexpr int FIRST_COLUMN = -4, LAST_COLUMN = LAST_SCREEN_COLUMN; // screen columns
    static constexpr int COLUMNS = LAST_COLUMN - FIRST_COLUMN + 1;

    int16_t fine = 0;
    uint32_t present[ROWS] = {};      // a bit per column that holds a tile with pixels
    SpriteImage image[ROWS][COLUMNS]; // read where present
    uint8_t number[ROWS][COLUMNS];    // the tile's, read where present
    int widest = 0, tallest = 0;      // over the tiles that have pixels

    MainLayerTiles(const LevelMap& levelCells, const Level& levelState, const ImageTable& tileData,
                   const ImageTable& tileStarts);
};

// A layer's tiles in drawing order, for one call of a batch blitter, each with its rows sorted
// where the layer draws them so.
struct TileList {
    static constexpr std::size_t MOST = MainLayerTiles::ROWS * MainLayerTiles::COLUMNS;
    PlacedSprite tiles[MOST];
    const SortedRows* sorted[MOST];
    std::size_t count = 0;

    void add(SpriteImage image, int16_t x, int16_t y, const SortedRows* rows = nullptr) {
        sorted[count] = rows;
        tiles[count++] = {image, x, y};
    }
    // Every tile dx pixels to the right.
    void shift(int dx);
    std::span<const PlacedSprite> all() const { return {tiles, count}; }
    std::span<const SortedRows* const> allSorted() const { return {sorted, count}; }
};

// The main layer's tiles as the last frame read them. A run keeps them while the layer stays in
// one map column: its cells and the tile bank never change in play, so only the fine offset moves
// meanwhile.
struct KeptMainTiles {
    std::optional<MainLayerTiles> tiles; // empty until the first frame, or after a read that failed
    int16_t column = 0;
    bool listed = false; // whether the lists hold the tiles as the layer draws them, at listFine
    int16_t listFine = 0;
    TileList list;
    // The same tiles with each run of up to four side by side in a row, 16 pixels wide and of one
    // height, drawn as one image of the run: its rows take a step each where a tile's would.
    TileList joined;
    std::vector<std::vector<uint8_t>> joinedImages;
};
// The main layer's tiles for this frame, read again only when the layer is in another map column.
const MainLayerTiles& keepMainTiles(KeptMainTiles& kept, const LevelMap& levelCells,
                                    const Level& levelState);

// The far or the near layer's tiles where the last frame drew them. A run keeps them while the
// layer stays in one map column: in play the maps and the tile bank never change, so only the fine
// offset moves meanwhile.
struct KeptSceneryTiles {
    bool read = false; // false until the first frame, or after a read that failed
    int16_t column = 0, fine = 0;
    bool apart = false; // every tile at most 16 x 16: each keeps to its cell, none overlap
    TileList list;
};

// What a run makes of the tiles it draws, by tile number, each made at the tile's first use and
// kept, since the tile bank never changes in play.
template <class Made> struct MadeTiles {
    std::vector<std::optional<Made>> byNumber; // 256 once the first is made, so none ever moves
};
// The near layer's tiles cut down to their set pixels: the translucent mode leaves the page alone
// where a tile's pixel is 0.
using TrimmedTiles = MadeTiles<TrimmedImage>;
// The far and main layers' tiles with their rows sorted.
using SortedTiles = MadeTiles<SortedRows>;

// Front flag -1 draws the near layer; any other value the far layer, then the main layer.
void drawMapLayers(const LevelMap& levelCells, const SceneryMap& sceneryCells,
                   const Level& levelState, int16_t front);
// What drawMapLayers draws for front flag 0 onto a page that fillPage(page, 0) left, the main
// layer's tiles as keepMainTiles kept them for this frame and the far layer's kept.
void drawBackLayers(const SceneryMap& sceneryCells, const Level& levelState,
                    KeptMainTiles& mainTiles, KeptSceneryTiles& farTiles, SortedTiles& sorted);
// What drawMapLayers draws for front flag -1, the near layer's tiles kept.
void drawNearLayer(const SceneryMap& sceneryCells, const Level& levelState,
                   KeptSceneryTiles& nearTiles, TrimmedTiles& trimmed);
// Creates the actors of the column entering at the right edge; called when mainFine is 0.
void spawnFromMap(ActorTable& actorTable, LevelMap& levelCells, const Level& levelState);
