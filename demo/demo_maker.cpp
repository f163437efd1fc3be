// demo_maker.cpp -- the build's version and machine, given by CMakeLists.txt
#include "demo/demo_maker.h"

std::string demoMaker() {
    return "zarko " ZARKO_VERSION " " ZARKO_TARGET;
}
