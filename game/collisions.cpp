// collisions.cpp -- collision phase (placeholder)
#include "game/collisions.h"

void drawMapSilhouettes(uint8_t*, const LevelMap&, const Level&, const ImageTable&,
                        const ImageTable&) {}
void runCollisions(uint8_t*, const LevelMap&, const Level&, const ImageTable&, const ImageTable&,
                   const ImageTable&, const ImageTable&, const ImageTable&, const ImageTable&,
                   PlayerShip&, ShotTable&, MissileTable&, ActorTable&) {}
