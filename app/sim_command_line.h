// sim_command_line.h -- zarko-sim's options
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct SimCommandLine {
    long frames = 700;
    uint64_t seed = 1;
    double clock = 43200.0;
    std::string keys, png, state, data, map, play, record;
    long pngEvery = 1;
    bool check = false;
    std::optional<uint64_t> randomKeys;
    bool weave = false;
};

// Reads zarko-sim's arguments into o. Returns the exit code when the program is to end at once:
// 0 after --help or --version, 2 after a usage error (its one line printed on stderr).
std::optional<int> readSimCommandLine(int argc, char** argv, SimCommandLine& o);
