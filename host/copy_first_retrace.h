// copy_first_retrace.h -- the retrace taken after the page's copy, so a key shows a frame sooner
//
// The game draws a frame, waits for the retrace and copies its page to the display. Sleeping in
// that wait would show each frame a tick after it read its keys. Instead the backend shows the
// copy at once and sleeps to the next tick after it, taking the keys there: the frame drawn
// next reads them and is shown as soon as it is drawn. The retrace wait that follows such a copy
// has had its tick and does not sleep again; waits with no copy between them (a fade over a
// still picture) each sleep to a tick. A key byte still arrives between the same two retrace
// waits as before, so the frame that sees it is the one a demo records.
#pragma once

#include "host/retrace_clock.h"

struct CopyFirstRetrace {
    explicit CopyFirstRetrace(RetraceClock& c) : clock(c) {}

    // After the copied page has been shown: sleeps to the next tick.
    void afterCopy();
    // At the game's retrace wait: sleeps to the next tick unless a copy since the last wait
    // has; true when it slept.
    bool atWait();

  private:
    RetraceClock& clock;
    bool tickTaken = false;
};
