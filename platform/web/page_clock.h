// page_clock.h -- the page's clock as the retrace clock's time source (host/retrace_clock.h):
// performance.now(), slept on with emscripten_sleep so the browser runs its events meanwhile
#pragma once

#include <cstdint>

#include "host/retrace_clock.h"

struct PageTimeSource : RetraceTimeSource {
    int64_t nowNs() override;
    // The browser's timers count whole milliseconds and fire late rather than early; one may
    // still return a little before t.
    void sleepUntilNs(int64_t t) override;
};
