// main.cpp -- zarko-bench's command line: Google Benchmark's flags, each checked before a run
//
// The library itself takes a flag it cannot read as an unknown argument, aborts on some values
// and ignores others (a filter that matches nothing, an output it cannot write). Here every
// flag is checked first, one line and exit 2 for a wrong one; a filter that matches nothing and
// an output that cannot be written end the run with one line and exit 1. The --benchmark_out
// file is written whole or not at all.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <regex.h>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/version.h"
#include "output/whole_file.h"
#include "platform/problem_line.h"

namespace {
constexpr const char* PROG = "zarko-bench";

enum class Kind {
    Flag,
    Count,
    Verbosity,
    Seconds,
    Format,
    OutFormat,
    Colour,
    Unit,
    Filter,
    Text,
    Pairs
};

struct FlagRule {
    const char* name;
    Kind kind;
};

// The flags of the Google Benchmark this builds with, and what each takes.
constexpr FlagRule FLAGS[] = {
    {"benchmark_list_tests", Kind::Flag},
    {"benchmark_filter", Kind::Filter},
    {"benchmark_min_time", Kind::Seconds},
    {"benchmark_min_warmup_time", Kind::Seconds},
    {"benchmark_repetitions", Kind::Count},
    {"benchmark_enable_random_interleaving", Kind::Flag},
    {"benchmark_report_aggregates_only", Kind::Flag},
    {"benchmark_display_aggregates_only", Kind::Flag},
    {"benchmark_format", Kind::Format},
    {"benchmark_out_format", Kind::OutFormat}, // not csv, which the library is dropping
    {"benchmark_out", Kind::Text},
    {"benchmark_color", Kind::Colour},
    {"benchmark_counters_tabular", Kind::Flag},
    {"benchmark_perf_counters", Kind::Text},
    {"benchmark_context", Kind::Pairs},
    {"benchmark_time_unit", Kind::Unit},
    {"v", Kind::Verbosity},
};

bool oneOf(std::string_view v, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (v == n) return true;
    return false;
}

bool truthWord(std::string_view v) {
    return oneOf(v, {"true", "false", "yes", "no", "on", "off", "1", "0"});
}

std::optional<long> wholeNumberOf(std::string_view v) {
    long n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return n;
}

// Empty when value suits kind, else what is wrong with it.
std::string problemWith(Kind kind, const std::string& value) {
    switch (kind) {
    case Kind::Flag:
        return truthWord(value) ? "" : "'" + value + "' is not true or false";
    case Kind::Count:
    case Kind::Verbosity: {
        long least = kind == Kind::Count ? 1 : 0;
        auto n = wholeNumberOf(value);
        return n && *n >= least && *n <= std::numeric_limits<int32_t>::max()
                   ? ""
                   : "'" + value + "' is not a whole number from " + std::to_string(least) +
                         " to 2147483647";
    }
    case Kind::Seconds: {
        double s = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
        bool ok = !value.empty() && ec == std::errc() && end == value.data() + value.size() &&
                  std::isfinite(s) && s > 0;
        return ok ? "" : "'" + value + "' is not a number of seconds above 0";
    }
    case Kind::Format:
        return oneOf(value, {"console", "json", "csv"})
                   ? ""
                   : "'" + value + "' is not console, json or csv";
    case Kind::OutFormat:
        return oneOf(value, {"console", "json"}) ? "" : "'" + value + "' is not console or json";
    case Kind::Colour:
        return value == "auto" || truthWord(value) ? ""
                                                   : "'" + value + "' is not auto, true or false";
    case Kind::Unit:
        return oneOf(value, {"ns", "us", "ms", "s"}) ? ""
                                                     : "'" + value + "' is not ns, us, ms or s";
    case Kind::Filter: {
        // The library reads the filter as a POSIX extended expression, "-" in front negating it.
        std::string pattern = !value.empty() && value[0] == '-' ? value.substr(1) : value;
        regex_t check;
        if (regcomp(&check, pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0)
            return "'" + value + "' is not a regular expression";
        regfree(&check);
        return "";
    }
    case Kind::Text:
        return value.empty() ? "the value is empty" : "";
    case Kind::Pairs: {
        std::stringstream parts(value);
        std::string part;
        bool ok = !value.empty();
        while (ok && std::getline(parts, part, ',')) {
            std::size_t at = part.find('=');
            ok = at != std::string::npos && at > 0;
        }
        return ok ? "" : "'" + value + "' is not KEY=VALUE[,KEY=VALUE...]";
    }
    }
    return "";
}

struct BenchLine {
    std::vector<std::string> libraryArgs; // for benchmark::Initialize, without the output's
    std::string out, outFormat = "json", filter;
    bool version = false;
};

// Empty when every argument is a known flag with a good value, else the one line to print.
std::string readBenchLine(int argc, char** argv, BenchLine& line) {
    line.libraryArgs.push_back(argv[0]);
    std::vector<std::string> seen;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.libraryArgs.push_back("--help");
            continue;
        }
        if (arg == "--version") {
            line.version = true;
            continue;
        }
        std::size_t eq = arg.find('=');
        std::string name = arg.substr(0, eq), value;
        const FlagRule* rule = nullptr;
        for (const FlagRule& r : FLAGS)
            if (name == std::string("--") + r.name) rule = &r;
        if (!rule) return name + ": not an option (zarko-bench --help lists them)";
        // The library would take the last one without a word, as the other programs do not.
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            return name + ": given more than once";
        seen.push_back(name);
        if (eq != std::string::npos)
            value = arg.substr(eq + 1);
        else if (rule->kind == Kind::Flag)
            value = "true";
        else
            return name + ": needs a value, as " + name + "=VALUE";
        if (std::string why = problemWith(rule->kind, value); !why.empty())
            return name + ": " + why;
        if (name == "--benchmark_out")
            line.out = value;
        else if (name == "--benchmark_out_format")
            line.outFormat = value;
        else
            line.libraryArgs.push_back(arg);
        if (name == "--benchmark_filter") line.filter = value;
    }
    return "";
}

// Hands every report to the display and, when there is one, to the output's reporter.
struct BothReporters : benchmark::BenchmarkReporter {
    benchmark::BenchmarkReporter* display;
    benchmark::BenchmarkReporter* file;
    BothReporters(benchmark::BenchmarkReporter* d, benchmark::BenchmarkReporter* f)
        : display(d), file(f) {}
    bool ReportContext(const Context& context) override {
        bool go = display->ReportContext(context);
        return (!file || file->ReportContext(context)) && go;
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        display->ReportRuns(runs);
        if (file) file->ReportRuns(runs);
    }
    void Finalize() override {
        display->Finalize();
        if (file) file->Finalize();
    }
};

std::unique_ptr<benchmark::BenchmarkReporter> reporterFor(const std::string& format) {
    if (format == "console")
        return std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_None);
    return std::make_unique<benchmark::JSONReporter>();
}
} // namespace

int main(int argc, char** argv) {
    BenchLine line;
    if (std::string wrong = readBenchLine(argc, argv, line); !wrong.empty()) {
        printProblem(PROG, wrong);
        return 2;
    }
    if (line.version) {
        std::printf("%s %s\n", PROG, ZARKO_VERSION);
        return stdoutWritten(PROG) ? 0 : 1;
    }
    std::vector<char*> args;
    for (std::string& a : line.libraryArgs) args.push_back(a.data());
    args.push_back(nullptr);
    int count = int(line.libraryArgs.size());
    benchmark::Initialize(&count, args.data());

    try {
        // Opened before the run, so that a folder it cannot be written in costs no run.
        std::optional<WholeFile> out;
        if (!line.out.empty()) out.emplace(line.out);
        std::unique_ptr<benchmark::BenchmarkReporter> display(
            benchmark::CreateDefaultDisplayReporter());
        std::unique_ptr<benchmark::BenchmarkReporter> file;
        std::ostringstream fileText, libraryWords;
        if (out) {
            file = reporterFor(line.outFormat);
            file->SetOutputStream(&fileText);
            file->SetErrorStream(&fileText);
        }
        BothReporters both(display.get(), file.get());
        // The library's own words about the filter give way to the line below.
        both.SetErrorStream(&libraryWords);
        if (benchmark::RunSpecifiedBenchmarks(&both) == 0) {
            printProblem(PROG, "--benchmark_filter: '" + line.filter + "' matches no benchmark");
            return 1;
        }
        if (out) {
            out->write(fileText.str());
            out->commit();
        }
    } catch (const OutputError& e) {
        printProblem(PROG, e.what());
        return 1;
    }
    benchmark::Shutdown();
    return stdoutWritten(PROG) ? 0 : 1;
}
