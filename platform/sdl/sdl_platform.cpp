// sdl_platform.cpp -- the windowed backend (placeholder until it lands)
#include "platform/sdl/sdl_platform.h"

#include <cstdio>

int runWithSdl(const char* prog, int (*)()) {
    std::fprintf(stderr, "%s: the window backend is not built yet; try zarko-sim\n", prog);
    return 1;
}
