// virtual_clock.cpp -- the virtual time of day
#include "platform/virtual_clock.h"

#include <cmath>

float virtualTimeOfDay(double start, long retraces) {
    return float(std::fmod(start + double(retraces) / RETRACE_HZ, 86400.0));
}
