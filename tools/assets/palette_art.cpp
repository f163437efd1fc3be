// palette_art.cpp -- band stops blended into sixteen shades each, stored as 6-bit components
#include "tools/assets/palette_art.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/assets/picture.h"

// Parses text lines of colour bands into a table of 6-bit components, and turns such a table into
// the bytes of the palette file. Each band line collects its stops in a map sorted by shade,
// blends the shades between neighbouring stops, and fills the band's 48 components. A band that no
// line gives raises ArtError, so a returned palette has all sixteen filled; a later line for the
// same band overwrites the earlier one.
Palette6 readPaletteArt(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ArtError{path + ": cannot read the palette source"};
    Palette6 pal{};
    std::array<bool, 16> seen{};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::string at = path + ":" + std::to_string(lineNo);
        std::istringstream words(line);
        std::string key, name, stop;
        int band = -1;
        words >> key >> band >> name;
        if (key != "band" || band < 0 || band > 15) throw ArtError{at + ": expected band 0..15"};
        std::map<int, std::array<int, 3>> stops; // shade -> 8-bit colour
        while (words >> stop) {
            // The size test demands exactly six characters after "=#": for "15=#ffffff" eq is 2
            // and the size 10.
            auto eq = stop.find("=#");
            if (eq == std::string::npos || stop.size() != eq + 8)
                throw ArtError{at + ": stop \"" + stop + "\" is not shade=#rrggbb"};
            int shade = std::stoi(stop.substr(0, eq));
            unsigned long rgb = std::stoul(stop.substr(eq + 2), nullptr, 16);
            if (shade < 0 || shade > 15) throw ArtError{at + ": shade outside 0..15"};
            stops[shade] = {int(rgb >> 16) & 255, int(rgb >> 8) & 255, int(rgb) & 255};
        }
        if (stops.empty() || stops.begin()->first != 0 || stops.rbegin()->first != 15)
            throw ArtError{at + ": a band needs stops at shades 0 and 15"};
        for (int s = 0; s < 16; ++s) {
            auto hi = stops.lower_bound(s);
            // The check above guarantees stops at 0 and 15, so hi is never end() and lo can step
            // back. With only those two stops, shade 5 gets t = 5/15, a third of the way to the
            // light end.
            auto lo = hi;
            if (hi->first != s) --lo;
            double t = hi->first == lo->first ? 0 : double(s - lo->first) / (hi->first - lo->first);
            for (int c = 0; c < 3; ++c) {
                double v8 = lo->second[std::size_t(c)] * (1 - t) + hi->second[std::size_t(c)] * t;
                pal[std::size_t((band * 16 + s) * 3 + c)] = uint8_t(std::lround(v8 * 63.0 / 255.0));
            }
        }
        seen[std::size_t(band)] = true;
    }
    for (int b = 0; b < 16; ++b)
        if (!seen[std::size_t(b)])
            throw ArtError{path + ": band " + std::to_string(b) + " is missing"};
    return pal;
}

std::string longPaletteBytes(const Palette6& pal) {
    std::string out;
    for (int i = 0; i < 256; ++i) {
        out.push_back(char(pal[std::size_t(i * 3)]));
        out.push_back(char(pal[std::size_t(i * 3 + 1)]));
        out.push_back(char(pal[std::size_t(i * 3 + 2)]));
        out.push_back(0);
    }
    return out;
}
