// command_line.cpp -- whole numbers with ranges, one line per usage error, --help and --version
#include "app/command_line.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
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
// CLI11 packs an option's range, default and exclusions into its left column ("--frames N:1 to
// 9=700 Excludes: --play") and counts the values of one that takes several ("--icon SIZE OUT
// x 2"). The column here holds the values' names alone ("--frames N"); the range, the default
// and what the option cannot go with end its description ("N: 1 to 9, default 700; not with
// --play").
class PlainColumnsFormatter : public CLI::Formatter {
  public:
    std::string make_option_opts(const CLI::Option* opt) const override {
        std::string type = opt->get_type_name();
        if (opt->get_type_size() == 0 || type.empty()) return "";
        return " " + type.substr(0, type.find(':'));
    }
    std::string make_option_desc(const CLI::Option* opt) const override {
        std::string type = opt->get_type_name(), values;
        if (std::size_t colon = type.find(':'); opt->get_type_size() != 0 && colon != type.npos)
            values = (colon ? type.substr(0, colon) + ": " : "") + type.substr(colon + 1);
        if (!opt->get_default_str().empty())
            values += (values.empty() ? "default " : ", default ") + opt->get_default_str();
        std::string excluded;
        for (const CLI::Option* other : opt->get_excludes())
            excluded += (excluded.empty() ? "not with " : ", ") + other->get_name();
        std::string desc = opt->get_description();
        for (const std::string& part : {values, excluded})
            if (!part.empty()) desc += "; " + part;
        return desc;
    }
};

// CLI11 says an option given without its value as "--frames: 1 required N:1 to 9 missing", one
// given twice as "--speed: At Most 1 required but received 2" and a wrong count of values as
// "--icon: At least 2 required but received 1"; the player reads "--frames: needs a value (N: 1
// to 9)", "--speed: given more than once" and "--icon: takes 2 values (SIZE OUT), given 1". Its
// other mismatches pass as they are.
std::string mismatchLine(const CLI::App& app, const std::string& what) {
    static const std::string required = " required ", missing = " missing",
                             received = " required but received ";
    std::size_t colon = what.find(": ");
    if (colon == std::string::npos) return what;
    std::string name = what.substr(0, colon), rest = what.substr(colon + 2);
    const CLI::Option* option = app.get_option_no_throw(name);
    if (std::size_t at = rest.find(received);
        option && at != std::string::npos &&
        (rest.starts_with("At Most ") || rest.starts_with("At least "))) {
        int lo = option->get_items_expected_min(), hi = option->get_items_expected_max();
        if (hi == 1) return name + ": given more than once";
        std::string count = std::to_string(lo) + (lo == hi ? "" : " to " + std::to_string(hi));
        return name + ": takes " + count + " values (" + option->get_type_name() + "), given " +
               rest.substr(at + received.size());
    }
    if (!rest.ends_with(missing)) return what;
    std::size_t type = rest.find(required);
    if (type == std::string::npos || type == 0 || rest.find_first_not_of("0123456789") != type)
        return what;
    std::string shown =
        rest.substr(type + required.size(), rest.size() - missing.size() - type - required.size());
    // "N:1 to 9", the type and its range as the help shows them, reads "N: 1 to 9".
    if (std::size_t c = shown.find(':');
        c != std::string::npos && c + 1 < shown.size() && shown[c + 1] != ' ')
        shown.insert(c + 1, " ");
    return name + ": needs a value" + (shown.empty() ? "" : " (" + shown + ")");
}
} // namespace

std::optional<int> parseCommandLine(CLI::App& app, const char* prog, int argc, char** argv) {
    app.set_version_flag("--version", std::string(prog) + " " + ZARKO_VERSION,
                         "print the version and end");
    app.set_help_flag("-h,--help", "print this help and end");
    // On Windows CLI11 would read "/name" as an option: a path is a path on every system.
    app.allow_windows_style_options(false);
    app.formatter(std::make_shared<PlainColumnsFormatter>());
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
    } catch (const CLI::ArgumentMismatch& e) {
        printProblem(prog, mismatchLine(app, e.what()));
        return 2;
    } catch (const CLI::ExcludesError& e) {
        // CLI11 says "--record excludes --play"; the help says "not with --play".
        static const std::string excludes = " excludes ";
        std::string what = e.what();
        std::size_t at = what.find(excludes);
        printProblem(prog, at == std::string::npos ? what
                                                   : what.substr(0, at) + ": not with " +
                                                         what.substr(at + excludes.size()));
        return 2;
    } catch (const CLI::ExtrasError& e) {
        // CLI11 says "The following argument was not expected: --bogus".
        std::vector<std::string> extra = app.remaining();
        printProblem(prog, extra.empty() ? std::string(e.what())
                                         : extra.front() + ": not an option (" + prog +
                                               " --help lists them)");
        return 2;
    } catch (const CLI::ParseError& e) {
        printProblem(prog, e.what());
        return 2;
    }
    return stdoutWritten(prog) ? 0 : 1;
}
