// win32_pacing.h -- the pacing modes in a Win32 window
//
// GDI puts each frame on the desktop as it is drawn. Where the desktop is composed (always from
// Windows 8 on), the compositor shows the newest frame at each refresh: the retrace mode as the
// host means it, and DwmFlush waits for the next composition, which steps the game at the
// display's refresh in the display mode. Without composition GDI draws at once, with no vsync:
// every mode then shows each frame as it is made, and the display mode has no refresh to wait
// on and runs as retrace.
#pragma once

#include "host/pacing.h"

// What the desktop tells of itself.
struct Win32Desktop {
    bool composed = false;
    int refreshHz = 0; // 0: it did not say
};
Win32Desktop readDesktop();

// The plan for the asked mode on that desktop, at the game's speed in hundredths.
PacingPlan planWin32Pacing(PacingMode asked, const Win32Desktop& desktop, int speed);

// Waits for the desktop's next composition; false when there is none to wait for.
bool waitForComposition();
