// demo_maker.h -- what a recorded demo names as its maker
#pragma once

#include <string>

// "zarko VERSION TARGET": the version and the machine of the build (linux-x86_64, web, ...).
std::string demoMaker();
