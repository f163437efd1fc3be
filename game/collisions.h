// collisions.h -- the collision phase: scenery silhouettes, then every contact of the frame
#pragma once

#include "game/state.h"

void drawMapSilhouettes(uint8_t* dest, const LevelMap& levelCells, const Level& levelState,
                        const ImageTable& tileData, const ImageTable& tileStarts);
void runCollisions(uint8_t* dest, const LevelMap& levelCells, const Level& levelState,
                   const ImageTable& tileData, const ImageTable& tileStarts,
                   const ImageTable& enemyData, const ImageTable& enemyStarts,
                   const ImageTable& shipData, const ImageTable& shipStarts, PlayerShip& ship,
                   ShotTable& shotTable, MissileTable& missileTable, ActorTable& actorTable);
