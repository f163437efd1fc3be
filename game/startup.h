// startup.h -- the program's start-up: globals, video mode, assets, tables, level, the loop
#pragma once

// Runs the whole game on the installed platform and returns after the player quits. Errors
// propagate as RuntimeError; the caller restores keyboard and display (output/leave.h).
void runZarko();
