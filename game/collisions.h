// collisions.h -- the collision phase: sprites against the scenery, then every contact
#pragma once

#include "game/map_layers.h"
#include "game/state.h"

// The ship and every bullet against the main layer's tiles as this frame draws them, then ship,
// shots and missiles against the actors.
void runCollisions(const MainLayerTiles& scenery, const ImageTable& enemyData,
                   const ImageTable& enemyStarts, const ImageTable& shipData,
                   const ImageTable& shipStarts, PlayerShip& ship, ShotTable& shotTable,
                   MissileTable& missileTable, ActorTable& actorTable);
