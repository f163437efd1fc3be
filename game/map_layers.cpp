// map_layers.cpp -- drawing the three tile layers and creating the enemies of the entering column
#include "game/map_layers.h"

#include "display/page.h"
#include "display/sprite.h"
#include "game/actors.h"
#include "game/banks.h"

namespace {
constexpr int LAST_SCREEN_COLUMN = 20; // partly visible whenever the fine offset is not 0
constexpr int SCENERY_COLUMNS = 145;

// Columns left of the edge carry tiles wider than 16 pixels in from off screen; at the very
// start of the level there is nothing to the left to show.
int firstScreenColumn(int16_t layerColumn) {
    return layerColumn > 5 ? -4 : 0;
}

int16_t anchorX(int j, int16_t fine) {
    return int16_t(16 * j - fine);
}

int16_t anchorY(long row) {
    return int16_t(16 * row);
}

void drawFarAndMain(const LevelMap& levelMap, const SceneryMap& sceneryMap, const Level& level) {
    for (long row = 0; row <= 10; ++row)
        for (int j = firstScreenColumn(level.farColumn); j <= LAST_SCREEN_COLUMN; ++j) {
            int16_t t = lowByte(sceneryMap(level.farColumn + j, row));
            if (t > 0)
                drawSpriteOpaque(page, anchorX(j, level.farFine), anchorY(row),
                                 bankImage(tileBank, tileIndex, t));
        }
    for (long row = 0; row <= 10; ++row)
        for (int j = firstScreenColumn(level.mainColumn); j <= LAST_SCREEN_COLUMN; ++j) {
            int16_t t = lowByte(levelMap(level.mainColumn + j, row));
            if (t > 0)
                drawSpriteTransparent(page, anchorX(j, level.mainFine), anchorY(row),
                                      bankImage(tileBank, tileIndex, t));
        }
}

// The near layer repeats every 145 columns: a column past 144 comes round to the start.
void drawNear(const SceneryMap& sceneryMap, const Level& level) {
    for (long row = 0; row <= 10; ++row)
        for (int j = firstScreenColumn(level.nearColumn); j <= LAST_SCREEN_COLUMN; ++j) {
            long c = level.nearColumn + j;
            if (c > SceneryMap::hi1) c -= SCENERY_COLUMNS;
            int16_t t = highByte(sceneryMap(c, row));
            if (t > 0)
                drawSpriteTranslucent(page, anchorX(j, level.nearFine), anchorY(row),
                                      bankImage(tileBank, tileIndex, t));
        }
}

// The lowest slot whose active is not -1, or -1 when all 51 are in use.
long freeActorSlot(const ActorTable& actors) {
    for (long i = ActorTable::lo; i <= ActorTable::hi; ++i)
        if (actors[i].active != -1) return i;
    return -1;
}
} // namespace

void drawMapLayers(const LevelMap& levelCells, const SceneryMap& sceneryCells,
                   const Level& levelState, int16_t front) {
    if (front == -1)
        drawNear(sceneryCells, levelState);
    else
        drawFarAndMain(levelCells, sceneryCells, levelState);
}

// With the table full a code stays in the map and is tried again on the next call while its
// column is still the entering one; after that it is never looked at again.
void spawnFromMap(ActorTable& actorTable, LevelMap& levelCells, const Level& levelState) {
    long c = levelState.mainColumn + LAST_SCREEN_COLUMN;
    for (long row = 0; row <= 10; ++row) {
        int16_t kind = highByte(levelCells(c, row));
        if (kind == 0) continue;
        long slot = freeActorSlot(actorTable);
        if (slot < 0) continue;
        Actor copy = actorTable[slot];
        makeActor(SCREEN_WIDTH, anchorY(row), kind, copy);
        actorTable[slot] = copy;
        setCellHigh(levelCells(c, row), 0);
    }
}
