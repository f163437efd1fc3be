// game_command_line.cpp -- zarko's options with CLI11
#include "app/game_command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "app/command_line.h"
#include "settings/settings_file.h"

namespace {
// A value checker for CLI11: empty when the value is good, else what is wrong with it.
template <class Parse> CLI::Validator named(const char* what, Parse parse) {
    // The lambda copies the pointer what, not its text, so the text must outlive the validator.
    // The empty description adds no range to the option's help.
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
        // After a bare -- the rest are positional arguments, so a later --record there is no
        // option.
        if (arg == "--") return false;
        // As the last argument, --record has no next one to look at and counts as given without a
        // value; --record followed by '' is the empty value.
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

namespace {
// The options of the settings that have one, from the table: each value given is kept with its
// row, for withCommandLine.
void addSettingOptions(CLI::App& app, GameCommandLine& l) {
    for (const SettingRow& row : SETTING_ROWS) {
        if (!row.flag) continue;
        // The callbacks run during the parse, after this loop has ended, so they hold a pointer to
        // the table's row and a reference to l; both must live until then.
        const SettingRow* r = &row;
        if (!row.valueName) {
            CLI::Option* on = app.add_flag_callback(
                row.flag,
                [&l, r] {
                    l.settings.push_back({r, "true"});
                },
                row.help);
            // Giving both flags of a pair is a usage error, so their order never has to decide.
            if (row.offFlag)
                on->excludes(app.add_flag_callback(
                    row.offFlag,
                    [&l, r] {
                        l.settings.push_back({r, "false"});
                    },
                    row.offHelp));
            continue;
        }
        app.add_option_function<std::string>(
               row.flag,
               [&l, r](const std::string& v) {
                   l.settings.push_back({r, v});
               },
               row.help)
            ->type_name(row.valueName)
            ->check(named(row.flagExpected, [r](const std::string& v) {
                // A trial parse into settings that are thrown away: it shows whether the text is
                // good, and withCommandLine later runs the same parse on the real ones.
                Settings scratch;
                return r->parse(v, scratch);
            }));
    }
}
} // namespace

std::optional<int> readGameCommandLine(int argc, char** argv, GameCommandLine& l) {
    CLI::App app(std::string("The game in a window. Settings are read from ") +
                     settingsPlaceName() +
                     " (or --config FILE); what the command line gives holds for this run only.",
                 "zarko");
    addSettingOptions(app, l);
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
    // Without FILE recordPath stays empty, the same as with no --record, so l.record is set from
    // the option's count after the parse.
    auto* record = app.add_option("--record", l.recordPath,
                                  "record the game as a demo into FILE (never replacing one), or "
                                  "without FILE into $XDG_DATA_HOME/zarko/demos")
                       ->type_name("[FILE]")
                       ->expected(0, 1);
    auto* play = app.add_option("--play", l.playPath,
                                "replay the demo FILE at the game's pace, checking its pictures")
                     ->check(notEmpty())
                     ->type_name("FILE");
    // Shares playPath with --play; the exclusion below keeps one from overwriting the other, and
    // l.timedemo tells which was given.
    auto* timedemo = app.add_option("--timedemo", l.playPath,
                                    "replay the demo FILE as fast as it goes and time it")
                         ->check(notEmpty())
                         ->type_name("FILE");
    auto* showKeys = app.add_flag("--show-keys", l.showKeys,
                                  "with --play or --timedemo: a row over the picture shows which "
                                  "of up, down, left, right and fire the demo holds");
    // An exclusion works both ways in CLI11, so these two calls cover the three pairs.
    record->excludes(play, timedemo);
    play->excludes(timedemo);
    // Has to look at argv before the parse, which would take the empty value for a missing one; it
    // is therefore reported even beside --help.
    if (givesEmptyValue(argc, argv, "--record")) {
        std::fputs("zarko: --record: the value is empty\n", stderr);
        return 2;
    }
    std::optional<int> end = parseCommandLine(app, "zarko", argc, argv);
    l.record = record->count() > 0;
    l.timedemo = timedemo->count() > 0;
    // Skipped when the parse has already ended the run, so a usage error prints one line. Either
    // replay option fills playPath, so one test covers both.
    if (!end && showKeys->count() > 0 && l.playPath.empty()) {
        std::fputs("zarko: --show-keys: only with --play or --timedemo\n", stderr);
        return 2;
    }
    return end;
}

Settings withCommandLine(Settings s, const GameCommandLine& l) {
    // s is a copy, so the caller's settings stay as they were. The result of parse is not needed
    // here, as the option's check has already accepted a typed value.
    for (const GivenSetting& given : l.settings) given.row->parse(given.text, s);
    return s;
}

std::string bindingNamesText() {
    return "Keys, by SDL's names for their places on a US keyboard (a chord puts Ctrl+, Shift+,\n"
           "Alt+ or GUI+ in front, as in Alt+Return):\n" +
           lines(keyNames()) +
           "Pad controls, buttons by position and axes by direction (- or +):\n" +
           lines(padControlNames());
}
