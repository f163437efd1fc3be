// demos_folder.h -- where a recording made without a file name goes
#pragma once

#include <string>

// $XDG_DATA_HOME/zarko/demos, else ~/.local/share/zarko/demos (demos_folder.cpp);
// %APPDATA%\zarko\demos on Windows (demos_folder_win32.cpp). Not made here.
std::string playerDemosFolder();
