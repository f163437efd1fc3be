// level.cpp -- level generation and scrolling (placeholder)
#include "game/level.h"

void buildLevel(Level&, LevelMap&, SceneryMap&) {}
void scrollStep(Level&) {}
