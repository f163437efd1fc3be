// settings.h -- the player's settings as text: one row per setting, and what a run keeps
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/bindings.h"
#include "host/pacing.h"
#include "host/player_settings.h"
#include "host/scaling.h"
#include "host/window_choices.h"

// "960x720" and back; nullopt for text that is no size or one out of range.
std::optional<WindowChoices> withSizeText(WindowChoices window, std::string_view text);
std::string sizeText(const WindowChoices& window);
// "hold", "toggle".
std::optional<FireMode> fireModeOfName(std::string_view name);
const char* fireModeName(FireMode mode);
// "desktop", "exclusive" (true).
std::optional<bool> exclusiveFullscreenOfName(std::string_view name);
const char* fullscreenModeName(bool exclusive);
// What a deadzone may be: a fraction strictly between 0 and 1.
bool validDeadzone(double deadzone);
// The touch controls' size and opacity, each within its limits (host/player_settings.h).
bool validTouchSize(double size);
bool validTouchOpacity(double opacity);
// A number as the settings write it: the shortest text that reads back the same.
std::string settingNumberText(double x);

// One setting, everything the programs do with it in one place: how the file names and
// comments it, how the command line offers it, how its value reads and prints, and whether the
// game keeps a change the player makes in it (F10, F11, a resize). Reading, writing,
// --print-settings, --help and the options all come from SETTING_ROWS. The bindings ([keys]
// and [pad]) are a table of entries of their own, BINDING_TABLES.
enum class SettingValue : uint8_t { Bool, Text, Number }; // how the file writes the value

struct SettingRow {
    const char* key;      // in the file
    const char* comment;  // above the entry in --print-settings; lines end with '\n'
    SettingValue value;   // Bool: "true" or "false"; Number: its decimal text
    const char* expected; // what a wrong entry in the file is told it should be
    // The command line: the flag (nullptr: none) and its value's name; a flag with no value's
    // name is a switch to true, offFlag to false.
    const char* flag;
    const char* valueName;
    const char* help;
    const char* offFlag;
    const char* offHelp;
    const char* flagExpected; // "'VALUE' is not ..." on the command line
    // Sets the member from the value's text; false, leaving s as it was, for a wrong one.
    bool (*parse)(std::string_view text, Settings& s);
    std::string (*print)(const Settings& s);
    bool saved; // the game keeps what the player changes in it
};

extern const std::span<const SettingRow> SETTING_ROWS;

// A table of the file whose entries bind each action to names: [keys] and [pad].
struct BindingTable {
    const char* name;    // "keys"
    const char* kind;    // "key": what each name is
    const char* comment; // above the table in --print-settings
    // The names bound to action in s, and s with action bound to names instead (false and s as
    // it was when a name is none).
    std::vector<std::string> (*names)(const Settings& s, int action);
    bool (*bind)(Settings& s, int action, const std::vector<std::string>& names,
                 std::string& wrongName);
};
extern const std::span<const BindingTable> BINDING_TABLES;
// What each action does, the comment above its entry.
const char* actionNote(int action);

// The settings to keep after a run: saved, with each setting the game keeps taken over from
// ended where the player changed it in the game (started as started, ended as ended). Values
// the command line set for the run only stay out unless the player changed them too.
Settings withPlayerChoices(Settings saved, const Settings& started, const Settings& ended);

// The settings as a settings file, a comment above each entry (--print-settings).
std::string settingsText(const Settings& settings);
// A TOML basic string of text, quotes and backslashes escaped.
std::string quotedText(std::string_view text);
