// palette_and_font.cpp -- zarko's palette and font modules in a program of another project's:
// loads the game's palette and font bank from a data folder, fades the palette to half its
// brightness, draws a centred line of text into a page and writes the page as an indexed PNG.
//
//   palette_and_font DATA_DIR OUT.png
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

#include <zarko/display/image_bank.h>
#include <zarko/display/page.h>
#include <zarko/font/text.h>
#include <zarko/palette/palette.h>
#include <zarko/palette/palette_effects.h>
#include <zarko/platform/files.h>
#include <zarko/platform/headless/headless.h>
#include <zarko/runtime/error.h>

namespace {
constexpr const char* PROGRAM = "palette_and_font";

// The page through the colour registers as an 8-bit indexed PNG, written under a temporary
// name and renamed, so a failed write leaves no half-written file behind.
bool writePng(const std::string& fileName, const std::vector<uint8_t>& page) {
    PaletteBlock registers;
    readPalette(registers);
    std::vector<uint8_t> colours(PALETTE_BLOCK_BYTES);
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = uint8_t(registers[i] << 2 | registers[i] >> 4); // 6 bits to 8
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_WIDTH;
    image.height = SCREEN_HEIGHT;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;
    std::string part = fileName + ".part";
    if (!png_image_write_to_file(&image, part.c_str(), 0, page.data(), SCREEN_WIDTH,
                                 colours.data())) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", PROGRAM, fileName.c_str(), image.message);
        std::remove(part.c_str());
        return false;
    }
    if (std::rename(part.c_str(), fileName.c_str()) != 0) {
        std::perror((std::string(PROGRAM) + ": cannot write " + fileName).c_str());
        std::remove(part.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT.png\n", PROGRAM);
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/";
    std::string paletteFile = folder + "Kv.Pal", fontFile = folder + "ZarkoFnt.Put";
    // Opening a missing file would create it empty, so both must be there first.
    for (const std::string& name : {paletteFile, fontFile}) {
        if (!fileExists(name)) {
            std::fprintf(stderr, "%s: no such file: %s\n", PROGRAM, name.c_str());
            return 1;
        }
    }

    // The palette and font work on the machine behind the platform interface: here the headless
    // one, whose retrace wait takes no time.
    HeadlessPlatform machine;
    installPlatform(&machine);
    int status = 0;
    try {
        loadPalette(paletteFile);
        FontTable bank("fontBank"), index("fontIndex");
        loadImageArray(fontFile, bank);
        buildImageIndex(bank, index);

        PaletteBlock dusk;
        readPalette(dusk);
        for (uint8_t& component : dusk) component /= 2;
        int16_t steps = 35; // half a second of retraces
        fadeToPalette(dusk, steps);

        std::vector<uint8_t> page(PAGE_BYTES);
        fillPage(page.data(), 0);
        drawText(page.data(), 0, 96, "Palette and font, from an installed zarko", -1, bank, index);
        if (!writePng(argv[2], page)) status = 1;
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, e.what());
        status = 1;
    }
    installPlatform(nullptr);
    return status;
}
