// art_file.cpp -- the parser of the text-grid art sources
#include "tools/assets/art_file.h"

#include <array>
#include <fstream>
#include <sstream>

#ifndef ZARKO_ART_DIR
// Reads a text art source into pictures of one-byte colours, keyed by number. readArtSheet is a
// line-by-line state machine: current is -1 between pictures and holds the picture's number while
// its rows are gathered. Colour lines fill the legend, and finish turns the gathered rows into a
// Picture through it. A malformed line or picture ends the whole read with an ArtError that gives
// file and line.
#define ZARKO_ART_DIR "art"
#endif

namespace {

std::string where(const std::string& file, int line) {
    return file + ":" + std::to_string(line);
}

// Packs the band in the high four bits and the shade in the low four, so "9:4" gives 9 * 16 + 4 =
// 148. A missing colon, a failed number and a value out of range all land in the one catch and
// give the same message.
int parseColour(const std::string& text, const std::string& at) {
    if (text == "empty") return 0;
    auto colon = text.find(':');
    try {
        if (colon == std::string::npos) throw std::invalid_argument(text);
        int band = std::stoi(text.substr(0, colon)), shade = std::stoi(text.substr(colon + 1));
        if (band < 0 || band > 15 || shade < 0 || shade > 15) throw std::out_of_range(text);
        return band * 16 + shade;
    } catch (const std::exception&) {
        throw ArtError{at + ": colour \"" + text + "\" is not B:S with band and shade 0..15"};
    }
}

} // namespace

// Returns a reference to the one stored string, so assigning through it redirects the artPath
// calls that follow.
std::string& artFolder() {
    static std::string folder = ZARKO_ART_DIR;
    return folder;
}

std::string artPath(const std::string& name) {
    return artFolder() + "/" + name;
}

const Picture& ArtSheet::get(int n) const {
    auto it = images.find(n);
    if (it == images.end()) throw ArtError{file + ": no picture " + std::to_string(n)};
    return it->second;
}

ArtSheet readArtSheet(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ArtError{path + ": cannot read the art source"};
    ArtSheet sheet;
    sheet.file = path;
    std::array<int, 256> legend;
    // -1 marks a character with no colour yet; 0 cannot, since "empty" maps to it.
    legend.fill(-1);
    std::vector<std::string> rows;
    int current = -1, startLine = 0, lineNo = 0;

    auto finish = [&]() {
        // With no picture open this does nothing, so repeated blank lines and the end of the file
        // may call it freely.
        if (current < 0) return;
        if (rows.empty()) throw ArtError{where(path, startLine) + ": picture without rows"};
        Picture p(int(rows[0].size()), int(rows.size()));
        for (int y = 0; y < p.h; ++y) {
            if (int(rows[std::size_t(y)].size()) != p.w)
                throw ArtError{where(path, startLine + 1 + y) + ": row length differs from row 1"};
            for (int x = 0; x < p.w; ++x) {
                // The cast keeps a character above 127 from becoming a negative index where char
                // is signed.
                int c = legend[uint8_t(rows[std::size_t(y)][std::size_t(x)])];
                if (c < 0)
                    throw ArtError{where(path, startLine + 1 + y) + ": character '" +
                                   rows[std::size_t(y)][std::size_t(x)] + "' has no colour"};
                p.set(x, y, uint8_t(c));
            }
        }
        if (!sheet.images.emplace(current, std::move(p)).second)
            throw ArtError{where(path, startLine) + ": picture " + std::to_string(current) +
                           " given twice"};
        rows.clear();
        current = -1;
    };

    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        // A CRLF file would otherwise have no empty lines to end a picture.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Inside a picture even a line starting with "#" or "colour" is a row; only an empty line
        // ends it.
        if (current >= 0 && !line.empty()) {
            rows.push_back(line);
            continue;
        }
        finish();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key, a, b;
        words >> key >> a >> b;
        if (key == "colour") {
            if (a.size() != 1) throw ArtError{where(path, lineNo) + ": colour needs one character"};
            legend[uint8_t(a[0])] = parseColour(b, where(path, lineNo));
        } else if (key == "image") {
            try {
                current = std::stoi(a);
            } catch (const std::exception&) {
                throw ArtError{where(path, lineNo) + ": image needs a number"};
            }
            startLine = lineNo;
        } else if (key == "glyph") {
            if (a == "space")
                current = ' ';
            else if (a.size() == 1)
                current = uint8_t(a[0]);
            else
                throw ArtError{where(path, lineNo) + ": glyph needs one character"};
            startLine = lineNo;
        } else {
            throw ArtError{where(path, lineNo) + ": unknown line \"" + key + "\""};
        }
    }
    // Closes a last picture that has no blank line after it.
    finish();
    return sheet;
}
