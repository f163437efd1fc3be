// win32_timer.cpp -- sleeping on a waitable timer while the window's messages are taken
#include "platform/win32/win32_timer.h"

#include <chrono>

// Waits for a deadline in a loop: read the steady clock, block until the timer or a window message
// ends the wait, pump messages, then read the clock again.
int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

HANDLE makeWaitableTimer(DWORD flags) {
    return CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_ALL_ACCESS);
}

TimerTimeSource::TimerTimeSource(void (*pumpMessages)(void*), void* pumpContext, MakeTimer make)
    : pump(pumpMessages), context(pumpContext) {
    timer = make(HIGH_RESOLUTION_TIMER);
    if (!timer) {
        timeBeginPeriod(1);
        coarse = true;
        timer = make(0);
    }
}

TimerTimeSource::~TimerTimeSource() {
    if (timer) CloseHandle(timer);
    // Windows wants each timeBeginPeriod matched by a timeEndPeriod, so this runs only after the
    // fallback.
    if (coarse) timeEndPeriod(1);
}

int64_t TimerTimeSource::nowNs() {
    return steadyNs();
}

void TimerTimeSource::sleepUntilNs(int64_t t) {
    for (int64_t now = nowNs(); now < t; now = nowNs()) {
        if (timer) {
            LARGE_INTEGER due;
            // Negative means relative. Rounding up avoids waking early: 250 ns left gives (250 +
            // 99) / 100 = 3 units.
            due.QuadPart = -((t - now + 99) / 100); // relative, in 100 ns
            SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
            MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT);
        } else {
            // Rounded up too: 1 ns left waits 1 ms instead of spinning on a zero timeout.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD((t - now + 999999) / 1000000),
                                      QS_ALLINPUT);
        }
        pump(context);
    }
}
