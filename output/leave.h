// leave.h -- every way out of a program: the run-time error, a quit signal, a normal quit
#pragma once

#include <functional>
#include <string>

// Runs body on the calling thread, the game's, with the x87 control word the game's arithmetic
// needs (x87_control.h); on a RuntimeError or a quit signal it removes the keyboard handler, closes
// the files and restores text mode. An error prints one line "prog: error" on stderr and returns 1;
// a signal prints nothing and returns 128 + signal. A normal return gives 0.
int runGuarded(const char* prog, const std::function<void()>& body);

// What runGuarded says after a missing data file's own line ("Kv.Pal: File not found (53)"):
// where the program looked and how to point it elsewhere. Set by main before the run.
void setMissingDataHint(std::string hint);
