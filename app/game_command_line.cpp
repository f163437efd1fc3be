// game_command_line.cpp -- zarko's options with CLI11
#include "app/game_command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "app/command_line.h"

namespace {
// A value checker for CLI11: empty when the value is good, else what is wrong with it.
template <class Parse> CLI::Validator named(const char* what, Parse parse) {
    return CLI::Validator(
        [=](std::string& value) {
            return parse(value) ? std::string() : "'" + value + "' is not " + what;
        },
        "");
}

// "--name ''" or "--name=": CLI11 reads both as the option without a value, which for an
// optional value means its default.
bool givesEmptyValue(int argc, char** argv, const std::string& name) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--") return false;
        if (arg == name + "=" || (arg == name && i + 1 < argc && argv[i + 1][0] == '\0'))
            return true;
    }
    return false;
}

std::string lines(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += "  " + n + "\n";
    return out;
}
} // namespace

std::optional<int> readGameCommandLine(int argc, char** argv, GameCommandLine& l) {
    CLI::App app("The game in a window. Settings are read from "
                 "$XDG_CONFIG_HOME/zarko/settings.toml (or --config FILE); what the command line "
                 "gives holds for this run only.",
                 "zarko");
    auto* fullscreen = app.add_flag_callback(
        "--fullscreen", [&] { l.fullscreen = true; }, "start fullscreen");
    auto* window = app.add_flag_callback(
        "--window", [&] { l.fullscreen = false; }, "start in a window");
    fullscreen->excludes(window);
    app.add_option_function<std::string>(
           "--size", [&](const std::string& v) { l.size = withSizeText({}, v); },
           "the window's size in points, at least 320x200")
        ->type_name("WxH")
        ->check(named("WIDTHxHEIGHT, at least 320x200",
                      [](const std::string& v) { return withSizeText({}, v); }));
    app.add_option_function<std::string>(
           "--scale", [&](const std::string& v) { l.scale = scalingOfSettingName(v); },
           "how the picture fills the window: 4:3, whole multiples, or all of it (F10)")
        ->type_name("aspect|integer|stretch")
        ->check(named("aspect, integer or stretch", scalingOfSettingName));
    app.add_option_function<std::string>(
           "--fire", [&](const std::string& v) { l.fire = fireModeOfName(v); },
           "fire while held, or one press on and the next off")
        ->type_name("hold|toggle")
        ->check(named("hold or toggle", fireModeOfName));
    app.add_option_function<std::string>(
           "--pacing", [&](const std::string& v) { l.pacing = pacingModeNamed(v); },
           "retrace: the game's own 70.086 Hz clock, the newest frame at each refresh; vrr: each "
           "frame shown as soon as it is made, for adaptive-sync displays; display: one step per "
           "refresh of a 56-75 Hz display, smooth but not at the original speed (any other "
           "display runs as retrace, and --stats says so)")
        ->type_name("retrace|vrr|display")
        ->check(named("retrace, vrr or display",
                      [](const std::string& v) { return pacingModeNamed(v); }));
    app.add_flag("--stats", l.stats,
                 "at the end print one line of frame figures on stderr: made, shown, dropped, "
                 "doubled, the interval between shown frames, the CPU used");
    app.add_option("--data", l.dataFolder, "the folder of the data files (wins over ZARKO_DATA)")
        ->check(notEmpty())
        ->type_name("DIR")
        ->check(named("a folder",
                      [](const std::string& v) { return std::filesystem::is_directory(v); }));
    app.add_option("--config", l.settingsPath,
                   "another settings file: read if it exists, and the one written")
        ->check(notEmpty())
        ->type_name("FILE");
    app.add_flag("--print-settings", l.printSettings,
                 "print the settings in force as a settings file and end");
    app.add_flag("--list-keys", l.listKeys,
                 "print the key and pad names a binding may use and end");
    auto* record = app.add_option("--record", l.recordPath,
                                  "record the game as a demo into FILE (never replacing one), or "
                                  "without FILE into $XDG_DATA_HOME/zarko/demos")
                       ->type_name("[FILE]")
                       ->expected(0, 1);
    auto* play = app.add_option("--play", l.playPath,
                                "replay the demo FILE at the game's pace, checking its pictures")
                     ->check(notEmpty())
                     ->type_name("FILE");
    auto* timedemo = app.add_option("--timedemo", l.playPath,
                                    "replay the demo FILE as fast as it goes and time it")
                         ->check(notEmpty())
                         ->type_name("FILE");
    record->excludes(play, timedemo);
    play->excludes(timedemo);
    if (givesEmptyValue(argc, argv, "--record")) {
        std::fputs("zarko: --record: the value is empty\n", stderr);
        return 2;
    }
    std::optional<int> end = parseCommandLine(app, "zarko", argc, argv);
    l.record = record->count() > 0;
    l.timedemo = timedemo->count() > 0;
    return end;
}

Settings withCommandLine(Settings s, const GameCommandLine& l) {
    if (l.fullscreen) s.window.fullscreen = *l.fullscreen;
    if (l.size) {
        s.window.width = l.size->width;
        s.window.height = l.size->height;
    }
    if (l.scale) s.window.scaling = *l.scale;
    if (l.fire) s.controls.fire = *l.fire;
    if (l.pacing) s.pacing = *l.pacing;
    return s;
}

std::string bindingNamesText() {
    return "Keys, by SDL's names for their places on a US keyboard (a chord puts Ctrl+, Shift+,\n"
           "Alt+ or GUI+ in front, as in Alt+Return):\n" +
           lines(keyNames()) +
           "Pad controls, buttons by position and axes by direction (- or +):\n" +
           lines(padControlNames());
}
