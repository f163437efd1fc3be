// display_loss.h -- the windowed game losing its display: one line of its own, not Xlib's
#pragma once

// After SDL's video has started on X11: when the connection to the X server breaks (the server
// ended, the session closed), Xlib's handler would print its own lines and exit. Instead the
// game runs what keeps its state (keepWindowOnDisplayLoss, then onDisplayLost), prints one line
// "prog: lost the display: ..." on stderr and ends with exit code 1. Nothing else can be done
// there: Xlib may not be called again, and the handler may not return. Other video drivers report
// the loss as SDL errors, through the backend's usual one line.
void watchForDisplayLoss(const char* prog);

// What must still be written whole when the display is lost (settings, a demo being recorded).
// It runs on the window's thread while the game's thread may be mid-frame; nullptr for none.
void onDisplayLost(void (*hook)());
// The backend's own part, run before that hook: the window's last choices, for the settings.
void keepWindowOnDisplayLoss(void (*keep)());
