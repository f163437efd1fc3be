// x_window.h -- the desktop's view of the test's own X server: is a window shown on it yet
#pragma once

#include <chrono>
#include <string>

// True once some window on display's root is viewable, polled until limit has passed; false
// when none is or the display cannot be reached. Windows that go away while looked at count
// as not shown.
bool windowViewableWithin(const std::string& display, std::chrono::milliseconds limit);
