// collisions.h -- the collision phase: scenery silhouettes, then every contact of the frame
#pragma once

#include "game/state.h"

void drawMapSilhouettes(uint8_t* dest, const LevelMap& levelMap, const Level& level,
                        const ImageTable& tileBank, const ImageTable& tileIndex);
void runCollisions(uint8_t* dest, const LevelMap& levelMap, const Level& level,
                   const ImageTable& tileBank, const ImageTable& tileIndex,
                   const ImageTable& enemyBank, const ImageTable& enemyIndex,
                   const ImageTable& shipBank, const ImageTable& shipIndex, PlayerShip& ship,
                   ShotTable& shots, MissileTable& missiles, ActorTable& actors);
