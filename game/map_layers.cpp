// map_layers.cpp -- map drawing and spawning (placeholder)
#include "game/map_layers.h"

void drawMapLayers(const LevelMap&, const SceneryMap&, const Level&, int16_t) {}
void spawnFromMap(ActorTable&, LevelMap&, const Level&) {}
