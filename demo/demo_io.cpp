// demo_io.cpp -- reading demos and scripts a line at a time from a regular file or stdin
#include "demo/demo_io.h"

#include <cerrno>
#include <cstring>

#include "output/input_file.h"

namespace {
// Whether the first line, the header or its lack, makes the file the kind asked for; a file
// of the other kind, or none (a data file, a picture), is refused at its first line.
bool isKind(const DemoReader& reader, DemoKind kind, DemoError& error) {
    if (kind == DemoKind::Demo && !reader.hasHeader())
        // zarko and the page read no key scripts: the line names the program that does.
        error = {1, "not a demo (a demo begins with a \"zarko-demo\" line; a key script is "
                    "played with zarko-sim --keys)"};
    else if (kind == DemoKind::KeyScript && reader.hasHeader())
        error = {1, "a demo, not a key script: play it with --play"};
    else
        return true;
    return false;
}
} // namespace

bool readDemo(std::FILE* in, DemoKind kind, Demo& out, DemoError& error) {
    DemoReader reader;
    std::string line;
    long lineNo = 1;
    for (int c; !reader.failed() && (c = std::getc(in)) != EOF;) {
        if (c != '\n') {
            if (line.size() == MAX_DEMO_LINE) {
                error = {lineNo, "longer than " + std::to_string(MAX_DEMO_LINE) + " bytes"};
                return false;
            }
            line.push_back(char(c));
            continue;
        }
        reader.line(line, true);
        if (lineNo == 1 && !isKind(reader, kind, error)) return false;
        line.clear();
        ++lineNo;
    }
    if (std::ferror(in)) {
        error = {0, std::strerror(errno ? errno : EIO)};
        return false;
    }
    if (!line.empty()) reader.line(line, false);
    if (lineNo == 1 && !isKind(reader, kind, error)) return false;
    return reader.finish(out, error);
}

bool loadDemoFile(const std::string& path, DemoKind kind, Demo& out, std::string& error) {
    std::FILE* in = path == "-" ? standardInput() : openInputFile(path, error);
    if (!in) return false;
    DemoError e;
    bool ok = readDemo(in, kind, out, e);
    if (path != "-") std::fclose(in);
    if (!ok)
        error = path + (e.line ? ":" + std::to_string(e.line) : std::string()) + ": " + e.reason;
    return ok;
}

void printMadeBy(const Demo& demo) {
    if (std::string maker = madeByLine(demo); !maker.empty()) {
        std::printf("%s\n", maker.c_str());
        std::fflush(stdout);
    }
}
