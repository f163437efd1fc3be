// settings_json.h -- the settings as the page's settings panel reads them, in JSON
#pragma once

#include <string>
#include <string_view>

#include "settings/settings_file.h"

// A JSON string of text; control characters as \uXXXX.
std::string jsonString(std::string_view text);

// The settings in force from file (the defaults where it is wrong) and what they may be:
//   {"problem": "NAME:LINE: ..." or "" (a line a problem), "kept": false (true for a text
//    that is never to be written: not TOML), "scale": "aspect",
//    "scalings": [["aspect", "4:3"], ["integer", "square pixels"], ["stretch", "stretched"]],
//    "fire": "hold", "touch": {"size": 1, "opacity": 0.5},
//    "keys": {"up": ["Up"], ..., "scale": ["F10"]}}
// with the scalings in F10's order, each with the name the player is shown, and every action's
// keys by their names.
std::string settingsJson(const SettingsFile& file);
