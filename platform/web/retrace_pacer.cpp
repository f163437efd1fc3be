// retrace_pacer.cpp -- the retrace grid on performance.now(), slept on with emscripten_sleep
#include "platform/web/retrace_pacer.h"

#include <cmath>
#include <emscripten.h>

void RetracePacer::wait() {
    double now = emscripten_get_now();
    if (origin < 0) origin = now;
    auto k = int64_t(std::floor((now - origin) / PERIOD_MS)) + 1;
    if (k <= last) k = last + 1;
    last = k;
    double remaining = origin + double(k) * PERIOD_MS - now;
    // The browser's timers count whole milliseconds and fire late rather than early.
    emscripten_sleep(remaining > 1 ? unsigned(remaining) : 0);
}
