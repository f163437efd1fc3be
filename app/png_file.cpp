// png_file.cpp -- indexed PNG output with libpng
#include "app/png_file.h"

#include <cstdio>
#include <png.h>
#include <vector>

// Writes a page of colour indices as an 8-bit palette PNG through libpng, row by row from the top.
// Pixels are packed, width bytes a row, and stay indices; the colours go into the file's own
// palette.
bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const std::array<uint8_t, 768>& palette6) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error in the calls below by jumping back here, so this branch cleans up
    // for them too.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) {
        // 63 becomes 252 + 3 = 255 and 32 becomes 128 + 2 = 130, so full brightness stays full.
        auto expand = [](uint8_t v) { return png_byte((v << 2) | (v >> 4)); };
        colours[i] = {expand(palette6[i * 3u]), expand(palette6[i * 3u + 1]),
                      expand(palette6[i * 3u + 2])};
    }
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + std::size_t(y) * std::size_t(width)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing writes the last buffered bytes, so a full disk may show up here.
    return std::fclose(f) == 0;
}
