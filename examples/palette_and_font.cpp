// palette_and_font.cpp -- zarko's palette and font modules in a program of another project's:
// loads the game's palette and font bank from a data folder, fades the palette to half its
// brightness, draws a centred line of text into a page and writes the page as an indexed PNG.
//
//   palette_and_font DATA_DIR OUT.png
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The page through the colour registers as an 8-bit indexed PNG, written into a temporary file
// of its own beside fileName and renamed over it, so a failed write leaves no half-written file
// behind and touches no other file. Only a regular file is replaced: a rename over a device or
// a FIFO would leave the picture in its place.
bool writePng(const std::string& fileName, const std::vector<uint8_t>& page) {
    struct stat there {};
    if (::stat(fileName.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        std::fprintf(stderr, "%s: cannot write %s: not a regular file\n", PROGRAM,
                     fileName.c_str());
        return false;
    }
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
    std::string part = fileName + ".XXXXXX";
    int fd = mkstemp(part.data());
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", PROGRAM, fileName.c_str(),
                     std::strerror(errno));
        return false;
    }
    // mkstemp makes the file 0600; the picture gets the mode a new file has under the umask.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::FILE* out = fdopen(fd, "wb");
    std::string why;
    if (!out) {
        why = std::strerror(errno);
        ::close(fd);
    } else if (!png_image_write_to_stdio(&image, out, 0, page.data(), SCREEN_WIDTH,
                                         colours.data())) {
        why = image.message[0] ? image.message : "the picture was not written";
    }
    if (out && std::fclose(out) != 0 && why.empty()) why = std::strerror(errno);
    if (why.empty() && std::rename(part.c_str(), fileName.c_str()) != 0) why = std::strerror(errno);
    if (why.empty()) return true;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", PROGRAM, fileName.c_str(), why.c_str());
    std::remove(part.c_str());
    return false;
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
