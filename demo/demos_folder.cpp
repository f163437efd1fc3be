// demos_folder.cpp -- the player's demos under the XDG data folder
#include "demo/demos_folder.h"

#include <cstdlib>

std::string playerDemosFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/zarko/demos";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/zarko/demos";
}
