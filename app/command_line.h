// command_line.h -- what the programs' command lines share: whole numbers with ranges, one line
// per usage error, --help and --version
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>

// Accepts only decimal digits, valued lo to hi: "1e3", "10x", "-1", "1.5" and "0x10" are
// refused with "'VALUE' is not a whole number", a value out of range with its bounds.
CLI::Validator wholeNumber(uint64_t lo, uint64_t hi);
// A finite decimal number, at least lo and below hi.
CLI::Validator decimalNumber(double lo, double hi);

// Refuses an empty value ("--play ''"), a mistake rather than the option left out, as "the
// value is empty".
CLI::Validator notEmpty();

// Parses argv into app's options. Returns the exit code when the program is to end at once:
// 0 after printing --help or --version on stdout (1 when stdout cannot take it), 2 after a
// usage error, printed as one line "prog: what is wrong".
std::optional<int> parseCommandLine(CLI::App& app, const char* prog, int argc, char** argv);

// Flushes stdout; when that fails prints "prog: standard output: REASON" and returns false.
bool stdoutWritten(const char* prog);
