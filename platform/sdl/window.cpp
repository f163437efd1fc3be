// window.cpp -- opening the window, its icon, uploading frames, sharp scaling and presenting
#include "platform/sdl/window.h"

#include <cstring>

namespace {
// The window's own 32-bit format saves a conversion in every present; any other takes ARGB.
uint32_t textureFormatFor(SDL_Window* window, const SDL_RendererInfo& info) {
    uint32_t own = SDL_GetWindowPixelFormat(window);
    if (own != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(own) == 4 &&
        !SDL_ISPIXELFORMAT_FOURCC(own))
        for (uint32_t i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == own) return own;
    return SDL_PIXELFORMAT_ARGB8888;
}

// A GL renderer that rasterises on the processor (Mesa's llvmpipe and softpipe, in virtual
// machines and remote sessions) reports itself as accelerated; the sharp scaling's extra pass
// doubles its cost there, so such a renderer counts as software too.
bool rasterisesOnProcessor(const SDL_RendererInfo& info) {
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = glGetString ? glGetString(GL_RENDERER_NAME) : nullptr;
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(text, soft)) return true;
    return false;
}
} // namespace

bool GameWindow::fail(const char* call) {
    error = std::string(call) + " failed: " + SDL_GetError();
    return false;
}

bool GameWindow::open(const char* title, int width, int height, bool fullscreen) {
    uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              flags);
    if (!window) return fail("SDL_CreateWindow");
    if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
    SDL_SetWindowMinimumSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return fail("SDL_CreateRenderer");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return fail("SDL_GetRendererInfo");
    pixelFormat = textureFormatFor(window, info);
    // Without a GPU the extra pass costs more than it shows; plain nearest there.
    sharp = (info.flags & SDL_RENDERER_TARGETTEXTURE) && !rasterisesOnProcessor(info);
    format = SDL_AllocFormat(pixelFormat);
    if (!format) return fail("SDL_AllocFormat");
    return recreateTextures();
}

void GameWindow::close() {
    if (scaled) SDL_DestroyTexture(scaled);
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (format) SDL_FreeFormat(format);
    scaled = picture = nullptr;
    renderer = nullptr;
    window = nullptr;
    format = nullptr;
    scaledW = scaledH = 0;
    lookupValid = false;
}

bool GameWindow::recreateTextures() {
    if (scaled) SDL_DestroyTexture(scaled);
    if (picture) SDL_DestroyTexture(picture);
    scaled = nullptr;
    scaledW = scaledH = 0;
    picture = SDL_CreateTexture(renderer, pixelFormat, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                SCREEN_HEIGHT);
    if (!picture) return fail("SDL_CreateTexture");
    if (SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest) != 0)
        return fail("SDL_SetTextureScaleMode");
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) return fail("SDL_LockTexture");
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        SDL_memset(static_cast<uint8_t*>(pixels) + y * pitch, 0, SCREEN_WIDTH * 4);
    SDL_UnlockTexture(picture);
    return true;
}

void GameWindow::setVisible(bool on) {
    if (on) {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    } else {
        SDL_HideWindow(window);
    }
}

bool GameWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool GameWindow::visible() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

void GameWindow::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // A refusal leaves the window as it was; the game goes on either way.
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
        SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

void GameWindow::setIcon(const uint8_t* rgba, int width, int height) {
    // SDL copies the pixels; the surface only lends them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return; // the window keeps the system's icon
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool GameWindow::upload(const PublishedFrame& frame) {
    if (!lookupValid || frame.dacGeneration != lookupGeneration) {
        lookup.build(frame.rgb, format);
        lookupGeneration = frame.dacGeneration;
        lookupValid = true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) return fail("SDL_LockTexture");
    convertPage(frame.pixels.data(), lookup, pixels, pitch);
    SDL_UnlockTexture(picture);
    return true;
}

// Nearest into the whole multiple at or above the rectangle, then linear down: edges stay
// sharp and every source pixel keeps the same size on screen at any window size.
bool GameWindow::drawPicture(const SDL_Rect& dest) {
    int kx = (dest.w + SCREEN_WIDTH - 1) / SCREEN_WIDTH;
    int ky = (dest.h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT;
    bool exact = kx * SCREEN_WIDTH == dest.w && ky * SCREEN_HEIGHT == dest.h;
    if (!sharp || exact) {
        if (SDL_RenderCopy(renderer, picture, nullptr, &dest) != 0) return fail("SDL_RenderCopy");
        return true;
    }
    if (!scaled || scaledW != kx * SCREEN_WIDTH || scaledH != ky * SCREEN_HEIGHT) {
        if (scaled) SDL_DestroyTexture(scaled);
        scaledW = kx * SCREEN_WIDTH;
        scaledH = ky * SCREEN_HEIGHT;
        scaled =
            SDL_CreateTexture(renderer, pixelFormat, SDL_TEXTUREACCESS_TARGET, scaledW, scaledH);
        if (!scaled) return fail("SDL_CreateTexture");
        if (SDL_SetTextureScaleMode(scaled, SDL_ScaleModeLinear) != 0)
            return fail("SDL_SetTextureScaleMode");
    }
    if (SDL_SetRenderTarget(renderer, scaled) != 0) return fail("SDL_SetRenderTarget");
    if (SDL_RenderCopy(renderer, picture, nullptr, nullptr) != 0) return fail("SDL_RenderCopy");
    if (SDL_SetRenderTarget(renderer, nullptr) != 0) return fail("SDL_SetRenderTarget");
    if (SDL_RenderCopy(renderer, scaled, nullptr, &dest) != 0) return fail("SDL_RenderCopy");
    return true;
}

bool GameWindow::present() {
    int windowW = 0, windowH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0)
        return fail("SDL_GetRendererOutputSize");
    float density = windowW > 0 ? float(outW) / float(windowW) : 1.0f;
    SDL_Rect dest = pictureRect(windowW, windowH, density, scaling);
    if (SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) != 0) return fail("SDL_SetRenderDrawColor");
    if (SDL_RenderClear(renderer) != 0) return fail("SDL_RenderClear");
    if (dest.w > 0 && dest.h > 0 && !drawPicture(dest)) return false;
    SDL_RenderPresent(renderer);
    return true;
}
