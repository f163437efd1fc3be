// display_loss.h -- the windowed game losing its display: one line of its own, not Xlib's
#pragma once

#include <SDL.h>

#include "host/keepers.h"
#include "host/window_choices.h"

// Before SDL_Init, where SDL may choose X11: Xlib's handler of protocol errors is replaced
// first, so that SDL's own, set at its start, hands on to it. An error about the game's window
// that another program destroyed (xkill's XDestroyWindow) would otherwise print Xlib's seven
// lines and exit; it is a lost display as below, "prog: lost the display: another program
// destroyed the window". Every other error goes on to Xlib's handler as before.
void prepareForDisplayLoss(const char* prog);

// After SDL's video has started on X11: when the connection to the X server breaks (the server
// ended, the session closed), Xlib's handler would print its own lines and exit. Instead the
// game runs its keepers (keepOnDisplayLoss), prints one line "prog: lost the display: ..." on
// stderr and ends with exit code 1. Nothing else can be done there: Xlib may not be called
// again, and the handler may not return. Other video drivers report the loss as SDL errors,
// through the backend's usual one line.
void watchForDisplayLoss(const char* prog);

// What the handlers keep while window is up: keepers, given last, the window's choices as the
// window's thread (the handlers') last set them. nullptr for keepers: nothing.
void keepOnDisplayLoss(Keepers* keepers, const WindowChoices* last, SDL_Window* window);
