// quit_signal.h -- SIGINT, SIGTERM and SIGHUP (the terminal closed) as a request to end the game
// cleanly
//
// The handler only records the signal. Backends check it in their retrace wait and throw
// QuitSignal, so the program leaves through main's clean-up like any other way out. On Windows
// the console's Ctrl+C and Ctrl+Break stand for SIGINT, closing it for SIGHUP, log-off and
// shut-down for SIGTERM (quit_handlers_win32.cpp).
#pragma once

struct QuitSignal {
    int signal;
};

void installQuitSignals();
// Called by the handlers installQuitSignals sets.
void recordQuitSignal(int signal);
// For a program that must not stop halfway (zarko-assets' writing): while held, a quit signal
// waits; releasing ends the program at once as the signal would have, if one came.
void holdQuitSignals();
void releaseQuitSignals();
// The signal received, or 0.
int pendingQuitSignal();
// Throws QuitSignal when a signal has arrived; called from the retrace wait.
void checkQuitSignal();
