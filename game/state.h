// state.h -- the game's records and its global tables, created once at start-up
#pragma once

#include <cstdint>
#include <string>

#include "display/image_bank.h"
#include "platform/platform.h"
#include "runtime/table.h"

struct PlayerShip {
    float posX, posY;     // top-left of the ship image, kept within 0..292 x 0..161
    float velX, velY;     // the step of the current frame
    float speedX, speedY; // pixels per frame for the arrow keys
    int16_t hitFlag;      // 1 in a frame in which the ship touches the scenery
    int16_t shotSpeed;
    int16_t shotCooldown, shotReload;
    int16_t missileCooldown, missileReload;
};

constexpr int16_t SHOT_BULLET = 10;
constexpr int16_t SHOT_SPARK = 11;

struct Shot {
    int16_t kind;
    float posX, posY;
    float velX, velY;
    int16_t active;
    int16_t animFrame, firstImage, frameCount, animTick;
};

constexpr int16_t MISSILE_FLYING = 15;
constexpr int16_t MISSILE_IMPACT = 16;

struct Missile {
    int16_t kind;
    float posX, posY;
    float targetX, targetY;
    float velX, velY;
    int16_t active;
    int16_t animFrame, firstImage, frameCount, animTick;
    int16_t heading; // degrees, a multiple of 15 in 0..359
    int16_t speed;
    int16_t needsTarget;
    int16_t targetIndex; // actor slot the aim point was taken from
};

struct OrbitOption {
    float posX, posY;
    float orbitX, orbitY;
    int16_t angle;
    int16_t firstImage, animFrame, frameCount;
    int16_t shotSpeed;
};

constexpr int16_t ACTOR_ENEMY = 25;
constexpr int16_t ACTOR_EXPLOSION = 100;

struct Actor {
    int16_t kind;
    int16_t deathKind; // template that replaces the actor when it is hit
    float posX, posY;
    float velX, velY;
    int16_t active;
    int16_t animTick, animFrame, firstImage, frameCount;
    int16_t bank; // 1 enemy bank, 2 explosion bank, anything else: not drawn
};

struct Level {
    float scrollX;
    float scrollSpeed;
    int16_t mainFine, mainColumn;
    int16_t farFine, farColumn;
    int16_t nearFine, nearColumn;
    int16_t nearX;
    int16_t atEnd;
    float extraA, extraB; // set by buildLevel, read by nothing
    int16_t extraFlag;
};

using TrigTable = Table<float, 0, 359>;
using ShotTable = Table2<Shot, 0, 10, 0, 2>; // (slot, row); row 0 ship, 1 and 2 the options
using MissileTable = Table<Missile, 0, 10>;
using OptionTable = Table<OrbitOption, 0, 1>;
using ActorTable = Table<Actor, 0, 50>;
using LevelMap = Table2<int16_t, 0, 512, 0, 10>;   // (column, row)
using SceneryMap = Table2<int16_t, 0, 144, 0, 10>; // (column, row)

// The ship's drawing state, zero at program start.
struct ShipDrawState {
    float tilt;           // -2.0..2.0 in steps of 0.5
    int16_t tiltTick;     // 1, 2, 3, 4, 1, ...
    int16_t exhaustFrame; // 1, 2, 3, 4, 1, ...
    int16_t image;        // the ship picture drawn last (for the simulator's dump)
};

extern TrigTable sinTable, cosTable;
alignas(64) extern uint8_t page[PAGE_BYTES];
extern ImageTable shipBank, shipIndex;
extern ImageTable enemyBank, enemyIndex;
extern ImageTable tileBank, tileIndex;
extern ImageTable explosionBank, explosionIndex;
extern ImageTable fontBank, fontIndex;
extern ShotTable shots;
extern MissileTable missiles;
extern OptionTable options;
extern ActorTable actors;
extern LevelMap levelMap;
extern SceneryMap sceneryMap;
extern PlayerShip player;
extern Level level;
extern std::string assetPath;

extern ShipDrawState shipDraw;
extern int16_t shotImageToggle; // flips for every shot put into the table
extern int16_t optionTick;      // 0..7

// Back to the state at program start: every number 0, banks empty, assetPath empty.
void resetGameState();
