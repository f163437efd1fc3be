// trig.cpp -- filling the sine and cosine tables in extended precision
#include "game/trig.h"

#include <cmath>

void buildTrigTables(TrigTable& sines, TrigTable& cosines) {
    for (int i = 0; i <= 359; ++i) {
        float a = float((long double)i * (long double)TRIG_PI / 180.0L);
        sines[i] = float(std::sin((long double)a));
        cosines[i] = float(std::cos((long double)a));
    }
}
