// leave.h -- every way out of a program: the run-time error, a quit signal, a normal quit
#pragma once

#include <functional>

// Runs body; on a RuntimeError or a quit signal it removes the keyboard handler, closes the
// files and restores text mode, prints one line "prog: error" on stderr and returns 1
// (128 + signal for a signal). A normal return gives 0.
int runGuarded(const char* prog, const std::function<void()>& body);
