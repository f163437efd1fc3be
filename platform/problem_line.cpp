// problem_line.cpp -- control bytes escaped, and the line printed
#include "platform/problem_line.h"

#include <cstdio>

// Builds the escaped copy byte by byte; printProblem passes its message through it, but prints the
// program name as given.
std::string escapeControlBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so a UTF-8 byte such as 0xC3 counts as 195 instead of a negative number below
        // 0x20.
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7f) {
            out += c;
            continue;
        }
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(b));
            out += hex;
        }
        }
    }
    return out;
}

void printProblem(const char* prog, std::string_view what) {
    std::fprintf(stderr, "%s: %s\n", prog, escapeControlBytes(what).c_str());
}
