// zarko.cpp -- the game in a window
//
// The game opens its files in the current folder. Installed, it is started by the launcher,
// which names the data folder in ZARKO_DATA: the game moves there, and screenshots still go to
// the folder the player started it from. Without ZARKO_DATA both are the current folder.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/leave.h"
#include "app/png_file.h"
#include "game/startup.h"
#include "platform/sdl/sdl_platform.h"

namespace {
constexpr const char* ICON_FILE = "zarko.png";

int playGame() {
    return runGuarded("zarko", runZarko);
}

// Where the player started the game; a folder removed under it leaves the home folder.
std::string screenshotFolder() {
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) {
        const char* home = std::getenv("HOME");
        return home ? home : "";
    }
    std::string folder = cwd;
    std::free(cwd);
    return folder;
}

// The icon zarko-assets drew beside the data files; a missing one leaves the system's icon.
void loadIcon(WindowSetup& options) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, ICON_FILE)) return;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return;
    }
    options.iconRgba = std::move(rgba);
    options.iconWidth = int(image.width);
    options.iconHeight = int(image.height);
}
} // namespace

int main() {
    WindowSetup options;
    options.writePng = writeIndexedPng;
    options.screenshotFolder = screenshotFolder();
    if (const char* data = std::getenv("ZARKO_DATA"); data && *data) {
        if (chdir(data) != 0) {
            std::fprintf(stderr, "zarko: cannot enter the data folder %s: %s\n", data,
                         std::strerror(errno));
            return 1;
        }
    }
    loadIcon(options);
    return runWithSdl("zarko", playGame, options);
}
