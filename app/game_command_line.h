// game_command_line.h -- zarko's command line
//
// Values given here hold for the run only and are never saved. A wrong option or value is one
// line naming it and exit code 2, before any window opens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"

// A setting the command line gives: its row and the value's text.
struct GivenSetting {
    const SettingRow* row;
    std::string text;
};

struct GameCommandLine {
    std::vector<GivenSetting> settings; // in the order given; the last one of a row wins
    bool stats = false;
    std::string dataFolder;   // wins over ZARKO_DATA
    std::string settingsPath; // another settings file, read and written instead
    bool printSettings = false;
    bool listKeys = false;
    // Demos (docs/demos.md): record one (into recordPath, or a new name in the demos folder
    // when it is empty), or play one paced or unpaced.
    bool record = false;
    std::string recordPath;
    std::string playPath;
    bool timedemo = false;
    // The key row over a demo being replayed.
    bool showKeys = false;
};

// Reads zarko's arguments into line. Returns the exit code when the program is to end at once:
// 0 after --help or --version, 2 after a usage error (its one line printed on stderr).
std::optional<int> readGameCommandLine(int argc, char** argv, GameCommandLine& line);

// The settings of the run: the file's, with what the command line gives over them.
Settings withCommandLine(Settings settings, const GameCommandLine& line);

// --list-keys: the key and pad names a binding may use.
std::string bindingNamesText();
