// platform.cpp -- the installed backend
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

// Keeps the installed backend as a bare pointer, not deleted here; asking for it while none is
// installed aborts.
static Platform* current = nullptr;

Platform& platform() {
    if (!current) {
        std::fputs("zarko: no platform backend installed\n", stderr);
        std::abort();
    }
    return *current;
}

void installPlatform(Platform* p) {
    current = p;
}
bool platformInstalled() {
    return current != nullptr;
}
