// state.cpp -- the global tables
#include "game/state.h"

#include <cstring>

// Holds the state the game's steps share as globals, and one function that empties it in place, so
// references to these objects stay valid and the tables keep the names given here.
TrigTable sinTable("sinTable"), cosTable("cosTable");
alignas(64) uint8_t page[PAGE_BYTES];
ImageTable shipBank("shipBank"), shipIndex("shipIndex");
ImageTable enemyBank("enemyBank"), enemyIndex("enemyIndex");
ImageTable tileBank("tileBank"), tileIndex("tileIndex");
ImageTable explosionBank("explosionBank"), explosionIndex("explosionIndex");
ImageTable fontBank("fontBank"), fontIndex("fontIndex");
ShotTable shots("shots");
MissileTable missiles("missiles");
OptionTable options("options");
ActorTable actors("actors");
LevelMap levelMap("levelMap");
SceneryMap sceneryMap("sceneryMap");
PlayerShip player;
Level level;
std::string assetPath;

ShipDrawState shipDraw;
int16_t shotImageToggle;
int16_t optionTick;

void resetGameState() {
    sinTable.cells = {};
    cosTable.cells = {};
    std::memset(page, 0, sizeof page);
    for (ImageTable* t : {&shipBank, &shipIndex, &enemyBank, &enemyIndex, &tileBank, &tileIndex,
                          &explosionBank, &explosionIndex, &fontBank, &fontIndex}) {
        // With lo above hi the index range is empty, in step with the cleared cells.
        t->lo = 1;
        t->hi = 0;
        t->cells.clear();
    }
    shots.cells = {};
    missiles.cells = {};
    options.cells = {};
    actors.cells = {};
    levelMap.cells = {};
    sceneryMap.cells = {};
    player = {};
    level = {};
    assetPath.clear();
    shipDraw = {};
    // The next shot flips this to 1 first, so option 0 opens with image 16 + 1 = 17.
    shotImageToggle = 0;
    // The next updateOptions call makes this 1, which advances both animations at once, then every
    // eighth call.
    optionTick = 0;
}
