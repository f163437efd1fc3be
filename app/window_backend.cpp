// window_backend.cpp -- the windowed game on SDL, its icon read with libpng
#include "app/window_backend.h"

#include <png.h>

#include "platform/sdl/sdl_platform.h"

void startWindowedProgram() {}

// The icon zarko-assets drew beside the data files; a missing one leaves the system's icon.
void loadWindowIcon(WindowSetup& options) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, "zarko.png")) return;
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

int runInWindow(const char* prog, const std::function<int()>& body, const WindowSetup& options,
                WindowChoices* chosen) {
    return runWithSdl(prog, body, options, chosen);
}
