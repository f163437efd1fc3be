// table.cpp -- the error raised by a checked array access
#include "runtime/table.h"

void raiseSubscript(const char* name, long i) {
    raiseError(ERR_SUBSCRIPT_OUT_OF_RANGE, std::string(name) + "(" + std::to_string(i) + ")");
}

void raiseSubscript(const char* name, long i, long j) {
    raiseError(ERR_SUBSCRIPT_OUT_OF_RANGE,
               std::string(name) + "(" + std::to_string(i) + ", " + std::to_string(j) + ")");
}
