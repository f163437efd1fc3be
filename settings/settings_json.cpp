// settings_json.cpp -- the settings in JSON for the page's settings panel
#include "settings/settings_json.h"

#include <cstdio>

// Builds the settings panel's JSON by appending text piece by piece. settingsJson passes names,
// key chords and problem lines through jsonString, which quotes and escapes them, while numbers go
// in as settingNumberText words them. The mode and action loops count from 0, so their order in
// the output is the order of those numbers.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else {
            // Bytes of UTF-8 sequences pass unchanged; without the unsigned cast above, a negative
            // char would count as a control character.
            out += c;
        }
    }
    return out + "\"";
}

std::string settingsJson(const SettingsFile& file) {
    const Settings& s = file.settings;
    std::string problems;
    for (const std::string& p : file.problems) problems += (problems.empty() ? "" : "\n") + p;
    std::string j = "{\"problem\": " + jsonString(problems);
    j += std::string(", \"kept\": ") + (file.keptAsItWas ? "true" : "false");
    j += ", \"scale\": " + jsonString(scalingSettingName(s.window.scaling));
    j += ", \"scalings\": [";
    for (int m = 0; m < SCALING_MODE_COUNT; ++m)
        j += std::string(m ? ", " : "") + "[" + jsonString(scalingSettingName(ScalingMode(m))) +
             ", " + jsonString(scalingShownName(ScalingMode(m))) + "]";
    j += "], \"fire\": " + jsonString(fireModeName(s.controls.fire));
    j += ", \"touch\": {\"size\": " + settingNumberText(s.touch.size) +
         ", \"opacity\": " + settingNumberText(s.touch.opacity) + "}";
    j += ", \"keys\": {";
    for (int a = 0; a < ACTION_COUNT; ++a) {
        j += std::string(a ? ", " : "") + jsonString(actionName(a)) + ": [";
        const auto& keys = s.controls.keys[size_t(a)];
        for (size_t k = 0; k < keys.size(); ++k)
            j += std::string(k ? ", " : "") + jsonString(keyChordName(keys[k]));
        j += "]";
    }
    return j + "}}";
}
