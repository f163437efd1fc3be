// demo_io.cpp -- reading demos and scripts a line at a time from a regular file or stdin
#include "demo/demo_io.h"

#include <cerrno>
#include <cstring>

#include "output/input_file.h"

bool readDemo(std::FILE* in, Demo& out, DemoError& error) {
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
        line.clear();
        ++lineNo;
    }
    if (std::ferror(in)) {
        error = {0, std::strerror(errno ? errno : EIO)};
        return false;
    }
    if (!line.empty()) reader.line(line, false);
    return reader.finish(out, error);
}

bool loadDemoFile(const std::string& path, DemoKind kind, Demo& out, std::string& error) {
    std::FILE* in = path == "-" ? standardInput() : openInputFile(path, error);
    if (!in) return false;
    DemoError e;
    bool ok = readDemo(in, out, e);
    if (path != "-") std::fclose(in);
    if (!ok) {
        error = path + (e.line ? ":" + std::to_string(e.line) : std::string()) + ": " + e.reason;
        return false;
    }
    if (kind == DemoKind::Demo && !out.hasHeader) {
        error = path + ":1: not a demo (a demo begins with a \"zarko-demo\" line; a key script "
                       "is played with --keys)";
        return false;
    }
    if (kind == DemoKind::KeyScript && out.hasHeader) {
        error = path + ":1: a demo, not a key script: play it with --play";
        return false;
    }
    return true;
}

void printMadeBy(const Demo& demo) {
    if (std::string maker = madeByLine(demo); !maker.empty()) {
        std::printf("%s\n", maker.c_str());
        std::fflush(stdout);
    }
}
