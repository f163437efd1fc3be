// settings_file.h -- the player's settings file: $XDG_CONFIG_HOME/zarko/settings.toml (TOML)
//
// Read at start like any input: a regular file (or a symbolic link to one) of at most
// MAX_SETTINGS_BYTES, nested no deeper than MAX_SETTINGS_DEPTH, checked before toml++ sees it.
// Each bad entry is reported on its own line and keeps its default; the others apply. A file
// that cannot be read as TOML is never written: a change the player makes then holds for the
// run only. Otherwise the file is rewritten only when the player changed something in the
// game: entries this version does not know, and the bad entries, are kept as they were;
// comments are not. It is written like a dotfile: through a symbolic link, keeping the old
// file's owner and mode (but readable and writable by the player), through a held temporary
// file renamed over the old one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

constexpr std::size_t MAX_SETTINGS_BYTES = 1 << 20;
// Tables, arrays, inline tables and the parts of dotted keys and table headers all count.
constexpr int MAX_SETTINGS_DEPTH = 32;

// $XDG_CONFIG_HOME/zarko/settings.toml, else ~/.config/zarko/settings.toml; empty without
// either folder.
std::string defaultSettingsPath();
// Where that file is, as --help names it to the player of this system.
const char* settingsPlaceName();

struct SettingsFile {
    std::string path;
    Settings settings; // as the file has them: the defaults where it says nothing or is wrong
    std::string text;  // the file's bytes as read; empty when there was none
    // The file is there but not TOML this version can rewrite (or not a file at all): it is
    // left as it was, whatever the player changes.
    bool keptAsItWas = false;
    bool notAFile = false; // there, but a folder, a FIFO, a device
    // One line each, "FILE:LINE: what is wrong" or "FILE: what is wrong".
    std::vector<std::string> problems;
    // The entries that were wrong: a rewrite keeps their text.
    struct BadEntry {
        std::string entry; // "size", "keys.fire"
        int line;
        std::string what; // "size: expected ..."
    };
    std::vector<BadEntry> badEntries;
};

// A settings file's text read as readSettingsFile reads the file's, name standing for the file
// (the page keeps the text in the browser's storage); no file is touched.
SettingsFile settingsFileOfText(const std::string& name, std::string text);
// The settings as their file: the entries it had that this version does not know and the bad
// ones as they were, and every other setting's value. Starts with a comment saying comments are
// not kept. Only for a file that is not keptAsItWas.
std::string settingsFileText(const SettingsFile& file, const Settings& settings);
// The file's text with the entries of change (TOML) put over its own, a table's entries into
// the table: nullopt, with problem ("NAME: what is wrong"), when change does not parse or makes
// a bad entry. The entries of a keptAsItWas text are dropped, as its settings are the defaults.
std::optional<std::string> settingsFileTextWith(const SettingsFile& file, const std::string& change,
                                                std::string& problem);

// The file at path left as it was, with its one line "PATH: what; starting with the default
// settings": what readSettingsFile gives for a file it cannot read (notAFile: not a file at all).
SettingsFile refusedSettingsFile(const std::string& path, const std::string& what, bool notAFile);
// Reads path; a missing file is no problem, the defaults hold.
SettingsFile readSettingsFile(const std::string& path);
// Writes settings to file.path as described above, creating its folder. False with error
// ("cannot ...: reason") when nothing could be written. Never called for a keptAsItWas file.
bool saveSettingsFile(const SettingsFile& file, const Settings& settings, std::string& error);
