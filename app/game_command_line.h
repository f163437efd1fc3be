// game_command_line.h -- zarko's command line
//
// Values given here hold for the run only and are never saved. A wrong option or value is one
// line naming it and exit code 2, before any window opens.
#pragma once

#include <optional>
#include <string>

#include "app/settings.h"

struct GameCommandLine {
    std::optional<bool> fullscreen;
    std::optional<WindowChoices> size; // only width and height count
    std::optional<ScalingMode> scale;
    std::optional<FireMode> fire;
    std::optional<PacingMode> pacing;
    bool stats = false;
    std::string dataFolder;   // wins over ZARKO_DATA
    std::string settingsPath; // another settings file, read and written instead
    bool printSettings = false;
    bool listKeys = false;
};

// What parsing decided: go on with line (exitCode < 0), or print out on stdout and err on
// stderr and exit with exitCode (--help and --version: 0; a mistake: 2).
struct GameCommandLineResult {
    GameCommandLine line;
    int exitCode = -1;
    std::string out, err;
};

GameCommandLineResult parseGameCommandLine(int argc, const char* const* argv);

// The settings of the run: the file's, with what the command line gives over them.
Settings withCommandLine(Settings settings, const GameCommandLine& line);

// --list-keys: the key and pad names a binding may use.
std::string bindingNamesText();
