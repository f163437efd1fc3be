// png_whole_file.cpp -- an indexed PNG written as a whole file, with either PNG writer
#include "output/png_file.h"
#include "output/whole_file.h"

bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const std::array<uint8_t, 768>& palette6) {
    try {
        WholeFile out(path);
        if (!writeIndexedPngTo(out.stream(), pixels, width, height, palette6).empty()) return false;
        out.commit();
        return true;
    } catch (const OutputError&) { return false; }
}
