// copy_first_retrace.cpp -- which of the copy and the retrace wait sleeps to the tick
#include "host/copy_first_retrace.h"

#include <utility>

void CopyFirstRetrace::afterCopy() {
    clock.wait();
    tickTaken = true;
}

bool CopyFirstRetrace::atWait() {
    if (std::exchange(tickTaken, false)) return false;
    clock.wait();
    return true;
}
