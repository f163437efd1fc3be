// options.cpp -- options (placeholder)
#include "game/options.h"

void updateOptions(OptionTable&, const PlayerShip&, const TrigTable&, const TrigTable&) {}
