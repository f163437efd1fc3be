// win32_timer.h -- the retrace's sleeps: on a high-resolution waitable timer where Windows has
// one (Windows 10 1803 on), else on a plain one with the system's timer period held at 1 ms
#pragma once

#include <windows.h>

#include "host/retrace_clock.h"

// Nanoseconds on the steady clock, the one the retrace and the frame figures read.
int64_t steadyNs();

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which mingw's headers lack.
constexpr DWORD HIGH_RESOLUTION_TIMER = 0x2;

// CreateWaitableTimerExW with these flags (and a timer nobody else can name); the tests hand in
// one that refuses.
using MakeTimer = HANDLE (*)(DWORD flags);
HANDLE makeWaitableTimer(DWORD flags);

// Sleeps until a deadline, taking the window's messages (pump) whenever one comes meanwhile.
struct TimerTimeSource : RetraceTimeSource {
    TimerTimeSource(void (*pumpMessages)(void*), void* pumpContext,
                    MakeTimer make = makeWaitableTimer);
    ~TimerTimeSource() override;
    TimerTimeSource(const TimerTimeSource&) = delete;
    TimerTimeSource& operator=(const TimerTimeSource&) = delete;

    int64_t nowNs() override;
    void sleepUntilNs(int64_t t) override;
    // Without the high-resolution timer: the 1 ms timer period is held while this lives.
    bool holdsTimerPeriod() const { return coarse; }

  private:
    HANDLE timer = nullptr; // none at all: the waits time out in whole milliseconds instead
    bool coarse = false;
    void (*pump)(void*);
    void* context;
};
