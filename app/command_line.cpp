// command_line.cpp -- whole numbers with ranges, one line per usage error, --help and --version
#include "app/command_line.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/version.h"
#include "platform/problem_line.h"

CLI::Validator wholeNumber(uint64_t lo, uint64_t hi) {
    std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            uint64_t v = 0;
            const char* end = text.data() + text.size();
            auto [stop, ec] = std::from_chars(text.data(), end, v);
            bool digits =
                !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || stop != end) return "'" + text + "' is not a whole number";
            if (ec == std::errc::result_out_of_range || v < lo || v > hi)
                return "'" + text + "' is out of range " + range;
            return {};
        },
        range);
}

CLI::Validator decimalNumber(double lo, double hi) {
    std::string range = CLI::detail::to_string(lo) + " to under " + CLI::detail::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            auto [stop, ec] = std::from_chars(text.data(), end, v);
            if (text.empty() || ec != std::errc{} || stop != end || !std::isfinite(v))
                return "'" + text + "' is not a number";
            if (v < lo || v >= hi) return "'" + text + "' is out of range " + range;
            return {};
        },
        range);
}

CLI::Validator notEmpty() {
    return CLI::Validator(
        [](std::string& text) { return text.empty() ? "the value is empty" : std::string(); }, "");
}

bool stdoutWritten(const char* prog) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "%s: standard output: %s\n", prog, std::strerror(errno ? errno : EIO));
    return false;
}

namespace {
// CLI11 says an option given without its value as "--speed: 1 required 0.5..1.0 missing" and
// one given twice as "--speed: At Most 1 required but received 2"; the player reads "--speed:
// needs a value (0.5..1.0)" and "--speed: given more than once". Its other mismatches pass as
// they are.
std::string mismatchLine(const std::string& what) {
    static const std::string required = " required ", missing = " missing",
                             once = ": At Most 1 required but received ";
    std::size_t colon = what.find(": ");
    if (colon != std::string::npos && what.compare(colon, once.size(), once) == 0)
        return what.substr(0, colon) + ": given more than once";
    if (colon == std::string::npos || what.size() < missing.size() ||
        what.compare(what.size() - missing.size(), missing.size(), missing) != 0)
        return what;
    std::size_t count = colon + 2, type = what.find(required, count);
    if (type == std::string::npos || type == count ||
        what.find_first_not_of("0123456789", count) != type)
        return what;
    std::size_t from = type + required.size(), to = what.size() - missing.size();
    std::string name = what.substr(0, colon) + ": needs a value";
    return from < to ? name + " (" + what.substr(from, to - from) + ")" : name;
}
} // namespace

std::optional<int> parseCommandLine(CLI::App& app, const char* prog, int argc, char** argv) {
    app.set_version_flag("--version", std::string(prog) + " " + ZARKO_VERSION,
                         "print the version and end");
    app.set_help_flag("-h,--help", "print this help and end");
    // On Windows CLI11 would read "/name" as an option: a path is a path on every system.
    app.allow_windows_style_options(false);
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
    } catch (const CLI::ArgumentMismatch& e) {
        printProblem(prog, mismatchLine(e.what()));
        return 2;
    } catch (const CLI::ParseError& e) {
        printProblem(prog, e.what());
        return 2;
    }
    return stdoutWritten(prog) ? 0 : 1;
}
