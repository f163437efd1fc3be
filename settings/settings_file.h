// settings_file.h -- the player's settings file: $XDG_CONFIG_HOME/zarko/settings.toml (TOML)
//
// Read at start; written only when the player changed something in the game, to a temporary
// file renamed over the old one. A damaged file is reported once and never written over: the
// game starts with the defaults, and if the player then changes a setting the damaged file is
// kept beside the new one as settings.toml.bad. Entries this version does not know are kept
// when the file is rewritten; comments are not.
#pragma once

#include <optional>
#include <string>

#include "settings/settings.h"

// $XDG_CONFIG_HOME/zarko/settings.toml, else ~/.config/zarko/settings.toml; empty without
// either folder.
std::string defaultSettingsPath();

struct SettingsFile {
    std::string path;
    Settings settings; // as the file has them: the defaults where it says nothing, or damaged
    std::string text;  // the file's bytes as read; empty when there was none
    bool damaged = false;
    // "FILE:LINE: what is wrong", for the one warning about a damaged file.
    std::string problem;
};

// Reads path; a missing file is no problem, the defaults hold.
SettingsFile readSettingsFile(const std::string& path);
// A settings file's text read as readSettingsFile reads the file's, name standing for the file
// (the page keeps the text in the browser's storage).
SettingsFile settingsFileOfText(const std::string& name, std::string text);
// The settings as their file: the entries it had that this version does not know, and every
// setting's value. Starts with a comment saying comments are not kept.
std::string settingsFileText(const SettingsFile& file, const Settings& settings);
// The file's text with the entries of change (TOML) put over its own, a table's entries into
// the table: nullopt, with problem ("NAME: what is wrong"), when change does not parse or makes
// a bad entry. A damaged file's entries are dropped, as its settings are the defaults.
std::optional<std::string> settingsFileTextWith(const SettingsFile& file, const std::string& change,
                                                std::string& problem);
// Writes settings to file.path atomically, creating its folder; a damaged file moves aside to
// path + ".bad" first. False with error ("cannot ...: reason") when nothing could be written.
bool saveSettingsFile(const SettingsFile& file, const Settings& settings, std::string& error);
