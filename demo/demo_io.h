// demo_io.h -- demos and key scripts read from files or standard input
#pragma once

#include <cstdio>
#include <string>

#include "demo/demo_file.h"

enum class DemoKind { Demo, KeyScript };

// Reads in line by line (a line is at most MAX_DEMO_LINE bytes) into the reader's result; a
// file that is not of the kind asked for is refused at its first line, read no further.
bool readDemo(std::FILE* in, DemoKind kind, Demo& out, DemoError& error);

// Reads and checks FILE ("-": standard input) as the kind asked for. A FIFO, a device or a
// folder is refused by name: opened without blocking, a FIFO with no writer cannot hold the
// program. On failure error is one line without the program's name: "FILE:LINE: reason" or
// "FILE: reason".
bool loadDemoFile(const std::string& path, DemoKind kind, Demo& out, std::string& error);

// The demo's "# made by" line on a line of its own on stdout, when it has one: what a player
// prints before the result, which may go to stderr.
void printMadeBy(const Demo& demo);
