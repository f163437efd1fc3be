// map_layers.h -- drawing the far, main and near layers, and enemies entering from the map
#pragma once

#include "game/state.h"

// Front flag -1 draws the near layer; any other value the far layer, then the main layer.
void drawMapLayers(const LevelMap& levelCells, const SceneryMap& sceneryCells,
                   const Level& levelState, int16_t front);
// Creates the actors of the column entering at the right edge; called when mainFine is 0.
void spawnFromMap(ActorTable& actorTable, LevelMap& levelCells, const Level& levelState);
