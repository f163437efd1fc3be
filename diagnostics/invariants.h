// invariants.h -- what must hold of every table after every frame (the simulator's --check)
#pragma once

#include <string>

// An empty string when every invariant holds, else the first violation found.
std::string checkInvariants();
