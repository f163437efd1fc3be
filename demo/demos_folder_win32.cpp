// demos_folder_win32.cpp -- the player's demos beside the settings, in the roaming application
// data folder
#include <cstdlib>

#include "demo/demos_folder.h"

std::string playerDemosFolder() {
    const char* appData = std::getenv("APPDATA");
    return std::string(appData && *appData ? appData : ".") + "\\zarko\\demos";
}
