// page_clock.cpp -- performance.now() and emscripten_sleep as a time source
#include "platform/web/page_clock.h"

#include <emscripten.h>

int64_t PageTimeSource::nowNs() {
    return int64_t(emscripten_get_now() * 1e6);
}

void PageTimeSource::sleepUntilNs(int64_t t) {
    double remaining = double(t - nowNs()) / 1e6;
    emscripten_sleep(remaining > 1 ? unsigned(remaining) : 0);
}
