// test_window_timer_win32.cpp -- the retrace's sleeps on a Windows without the high-resolution
// waitable timer: the 1 ms timer period and a plain timer instead, or, with no timer at all,
// waits that time out; each sleep reaches its deadline and takes the window's messages
#include <gtest/gtest.h>
#include <vector>

#include "platform/win32/win32_timer.h"

namespace {
std::vector<DWORD> asked; // the flags of every timer the source asked for

HANDLE refuseHighResolution(DWORD flags) {
    asked.push_back(flags);
    return flags & HIGH_RESOLUTION_TIMER ? nullptr : makeWaitableTimer(flags);
}
HANDLE refuseAll(DWORD flags) {
    asked.push_back(flags);
    return nullptr;
}
HANDLE grantAll(DWORD flags) {
    asked.push_back(flags);
    return makeWaitableTimer(flags);
}
void countPump(void* pumps) {
    ++*static_cast<int*>(pumps);
}
} // namespace

TEST(WindowTimer, FallsBackToTheTimerPeriodWithoutTheHighResolutionTimer) {
    struct Case {
        const char* what;
        MakeTimer make;
        std::vector<DWORD> asked;
        bool holdsPeriod;
    };
    const Case cases[] = {
        {"high resolution", grantAll, {HIGH_RESOLUTION_TIMER}, false},
        {"a plain timer", refuseHighResolution, {HIGH_RESOLUTION_TIMER, 0}, true},
        {"no timer", refuseAll, {HIGH_RESOLUTION_TIMER, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        int pumps = 0;
        TimerTimeSource time(countPump, &pumps, c.make);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(time.holdsTimerPeriod(), c.holdsPeriod);
        for (int i = 0; i < 3; ++i) {
            int64_t deadline = time.nowNs() + 3000000;
            time.sleepUntilNs(deadline);
            EXPECT_GE(time.nowNs(), deadline);
        }
        EXPECT_GE(pumps, 3) << "each sleep takes the window's messages";
    }
}
