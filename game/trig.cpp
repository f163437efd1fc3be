// trig.cpp -- filling the sine and cosine tables as the x87's 64 bits give them
#include "game/trig.h"

#include <cmath>

namespace {
// Whether every value within 2^-50 of v (a C library's double sine or cosine errs by an ulp,
// 2^-52 of it, at most) rounds to the same single, which is then the exact value's.
bool roundsSurely(double v, float& single) {
    double slack = std::abs(v) * 0x1p-49;
    single = float(v - slack);
    return single == float(v + slack);
}

float sine(float a) {
    float s = 0;
    return roundsSurely(std::sin(double(a)), s) ? s : float(std::sin((long double)a));
}

float cosine(float a) {
    float c = 0;
    return roundsSurely(std::cos(double(a)), c) ? c : float(std::cos((long double)a));
}
} // namespace

// i * TRIG_PI is exact in double, and its quotient by 180 rounds to the x87's single for each of
// the 360 angles; the x87's sine and cosine of each are the exact values' singles too (all
// checked against the x87 in the tests), so the double forms give the x87's tables everywhere.
void buildTrigTables(TrigTable& sines, TrigTable& cosines) {
    for (int i = 0; i <= 359; ++i) {
        float a = float(double(i) * TRIG_PI / 180.0);
        sines[i] = sine(a);
        cosines[i] = cosine(a);
    }
}
