// problem_line.h -- the one line on stderr that says what went wrong
//
// A value echoed in a message (a file name, an option's value) may hold control bytes that
// would move the terminal's cursor, clear it or end the line early; they are shown escaped.
#pragma once

#include <string>
#include <string_view>

// text with every control byte (below 0x20, and 0x7f) as \n, \t, \r or \xNN; other bytes,
// UTF-8 included, unchanged.
std::string escapeControlBytes(std::string_view text);

// "prog: what" on stderr, what escaped.
void printProblem(const char* prog, std::string_view what);
