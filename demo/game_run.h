// game_run.h -- the game run as a program's main runs it, in front of the installed backend
#pragma once

#include "platform/platform.h"

// Installs front in place of the backend in force (a recorder or a demo's player wrapping it, or
// the backend itself), runs the game through runGuarded (output/leave.h) and puts the backend
// back: the game's exit code.
int runGameOn(const char* prog, Platform& front);
