// temporary_names.cpp -- the ".NAME.zarko-PID-N" names of held temporaries, on every system
#include <atomic>
#include <cstdio>
#include <unistd.h>

#include "platform/held_temporary.h"

namespace {
constexpr const char* MARK = ".zarko-";
// Room for the mark, the process and the counter within a file name's 255 bytes.
constexpr std::size_t MOST_NAME_BYTES = 200;

std::atomic<unsigned long> counter{0};

bool digits(const std::string& s, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
} // namespace

std::string temporaryNameFor(const std::string& name) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, "%s%ld-%lu", MARK, long(getpid()), counter++);
    return "." + name.substr(0, MOST_NAME_BYTES) + suffix;
}

bool isTemporaryName(const std::string& name) {
    std::size_t mark = name.rfind(MARK);
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) return false;
    std::size_t pid = mark + std::char_traits<char>::length(MARK);
    std::size_t dash = name.find('-', pid);
    return dash != std::string::npos && digits(name, pid, dash) &&
           digits(name, dash + 1, name.size());
}
