// trig.h -- the sine and cosine tables of the whole degrees 0..359
#pragma once

#include "game/state.h"

// pi as the single 3.141593 (bit pattern 40490FDCh), one unit above the single nearest pi;
// the tables are built with it, so entry 90 of cosTable is about -1.63e-7, not 0.
constexpr float TRIG_PI = 3.141593f;

void buildTrigTables(TrigTable& sines, TrigTable& cosines);
