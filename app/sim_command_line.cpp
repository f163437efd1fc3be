// sim_command_line.cpp -- zarko-sim's options, their ranges and their help
#include "app/sim_command_line.h"

#include <climits>
#include <cstdio>
#include <string_view>

#include "app/command_line.h"

// Declares the simulator's options on a CLI11 app that writes their values into o, looks through
// argv for two options of the window's program, and leaves the parse to parseCommandLine. The
// values arrive in o during that last call. The result is an exit code, or nothing when the run is
// to go on.
std::optional<int> readSimCommandLine(int argc, char** argv, SimCommandLine& o) {
    CLI::App app("The game on the headless backend: no window, a virtual clock that advances one "
                 "retrace per frame, a fixed seed, scripted keys. Last line on stdout: "
                 "\"sim: N frames in S s (F frames/s)\".",
                 "zarko-sim");
    // 2147483647, the upper end for --frames and --png-every.
    const uint64_t most = INT32_MAX;
    // capture_default_str reads o.frames now, so the default in the help is what the caller's o
    // holds at this point.
    CLI::Option* frames = app.add_option("--frames", o.frames,
                                         "draw exactly N frames (Escape is pressed before frame N)")
                              ->type_name("N")
                              ->check(wholeNumber(1, most))
                              ->capture_default_str();
    // The seed may be any unsigned 64-bit number; 18446744073709551616, one past the top, is out
    // of range.
    CLI::Option* seed = app.add_option("--seed", o.seed, "random seed")
                            ->type_name("S")
                            ->check(wholeNumber(0, UINT64_MAX))
                            ->capture_default_str();
    // The seconds of one day: 0 and 86399.5 are accepted, 86400 is refused.
    CLI::Option* clock =
        app.add_option("--clock", o.clock, "time of day the run starts at, in seconds")
            ->type_name("SECONDS")
            ->check(decimalNumber(0, 86400))
            ->capture_default_str();
    // The check is for an empty name, not for a file that exists, as '-' stands for stdin.
    CLI::Option* keys =
        app.add_option(
               "--keys", o.keys,
               "key script, '-' for stdin: lines 'FRAME KEY down|up' (KEY: esc space up down "
               "left right) or 'FRAME 0xNN' for a raw keyboard byte; '#' starts a comment")
            ->check(notEmpty())
            ->type_name("FILE");
    CLI::Option* weave =
        app.add_flag("--weave", o.weave,
                     "fire held and the ship weaving over the playfield (the benchmark flight)");
    CLI::Option* randomKeys =
        app.add_option("--random-keys", o.randomKeys, "seeded random key presses (the soak)")
            ->type_name("SEED")
            ->check(wholeNumber(0, UINT64_MAX));
    app.add_option("--png", o.png, "write frames as PNG files frame-NNNNNN.png into DIR")
        ->check(notEmpty())
        ->type_name("DIR");
    app.add_option("--png-every", o.pngEvery, "with --png, every K-th frame from the first")
        ->type_name("K")
        ->check(wholeNumber(1, most))
        ->capture_default_str();
    app.add_option("--state", o.state,
                   "one JSON object per frame: level, ship, options, shots, missiles, actors and "
                   "the CRC-32 of the picture")
        ->check(notEmpty())
        ->type_name("FILE");
    app.add_option("--map", o.map, "the two level maps as JSON")
        ->check(notEmpty())
        ->type_name("FILE");
    app.add_flag("--check", o.check,
                 "verify every table's invariants after every frame; the first violation ends "
                 "the run with its frame number");
    app.add_option("--data", o.data, "run in DIR, where the data files are")
        ->check(notEmpty())
        ->type_name("DIR");
    CLI::Option* record =
        app.add_option("--record", o.record,
                       "write the run as a demo (docs/demos.md) into FILE, never replacing one")
            ->check(notEmpty())
            ->type_name("FILE");
    // The options that shape a run cannot go with a replay. CLI11 looks at those given on the
    // command line, so the defaults of --frames, --seed and --clock do not clash; --png, --state,
    // --map and --check can still be given.
    app.add_option("--play", o.play,
                   "replay the demo FILE ('-' for stdin) and check every checkpoint; last line "
                   "\"demo: N frames, K checkpoints equal\"")
        ->check(notEmpty())
        ->type_name("FILE")
        ->excludes(keys, weave, randomKeys, seed, clock, frames, record);
    // The window's options that the simulator cannot have, refused by name before the rest.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const char* why = nullptr;
        // Both --speed 50 and --speed=50 are caught; --speedy matches neither form and is left to
        // the parser.
        if (arg == "--speed" || arg.starts_with("--speed="))
            why =
                "--speed: the simulator has no real retrace to slow: its clock steps once a frame";
        else if (arg == "--show-keys")
            why = "--show-keys: the simulator shows no picture (zarko --play FILE --show-keys)";
        // Returns before the parse, so this message comes even when --help or another mistake is
        // on the line.
        if (why) {
            std::fprintf(stderr, "zarko-sim: %s\n", why);
            return 2;
        }
    }
    return parseCommandLine(app, "zarko-sim", argc, argv);
}
