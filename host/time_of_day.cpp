// time_of_day.cpp -- the system clock in local time
#include "host/time_of_day.h"

#include <chrono>
#include <ctime>

// Splits one clock reading into whole seconds, converted to local hours, minutes and seconds, and
// a remainder added back as the fraction.
float localTimeOfDay() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
    // 13:30:15.25 gives 48615.25.
    return float(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + fraction);
}
