// win32_pacing.cpp -- the desktop's composition and refresh rate, and the plan they allow
#include "platform/win32/win32_pacing.h"

#include <dwmapi.h>

#include "host/game_speed.h"

Win32Desktop readDesktop() {
    Win32Desktop d;
    BOOL on = FALSE;
    // The call can succeed and still report composition off, so both are tested.
    d.composed = SUCCEEDED(DwmIsCompositionEnabled(&on)) && on;
    DWM_TIMING_INFO timing{};
    timing.cbSize = sizeof timing;
    // Adding half the denominator rounds to the nearest: 59940/1000 gives 60440/1000, so 60. A
    // failed call or a zero denominator leaves refreshHz at 0.
    if (d.composed && SUCCEEDED(DwmGetCompositionTimingInfo(nullptr, &timing)) &&
        timing.rateRefresh.uiDenominator > 0)
        d.refreshHz = int((timing.rateRefresh.uiNumerator + timing.rateRefresh.uiDenominator / 2) /
                          timing.rateRefresh.uiDenominator);
    return d;
}

PacingPlan planWin32Pacing(PacingMode asked, const Win32Desktop& desktop, int speed) {
    PacingPlan plan;
    if (asked == PACING_DISPLAY && !desktop.composed) {
        plan.fallback = "pacing display: the desktop is not composed, no refresh to wait on, ran "
                        "as retrace";
    } else {
        plan = planPacing(asked, desktop.refreshHz);
    }
    // Slowing comes last, so it applies to the fallback plan as well.
    return slowedPlan(plan, speed);
}

bool waitForComposition() {
    // On false, waitRetrace waits on the retrace clock instead, so the game keeps its pace.
    return SUCCEEDED(DwmFlush());
}
