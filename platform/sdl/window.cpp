// window.cpp -- opening the window, its icon and fullscreen, and presenting frames through the
// window surface or the renderer
#include "platform/sdl/window.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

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
// machines and remote sessions) reports itself as accelerated, yet costs a core's worth of
// threads to scale one small picture: such a renderer counts as software.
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

// Whether a renderer could reach a GPU at all. On Linux a GPU that renders has a render node;
// without one the GL renderer would be Mesa's rasteriser, whose start (about 80 ms, 70 MiB and
// thirty threads on the machines measured) is paid only to be refused. A render driver asked
// for by name is tried all the same. Elsewhere the renderer answers cheaply for itself.
bool gpuMayRender() {
#if defined(__linux__)
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

// A window manager that frames the window says how wide the frame is; without one the
// window has no frame and nobody would answer a fullscreen request.
bool framedByWindowManager(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return false;
    return top > 0 || left > 0 || bottom > 0 || right > 0;
}

// The display's mode at the desktop's size nearest 70 Hz becomes the window's fullscreen mode,
// where the display offers one within a hertz of it.
bool useSeventyHertzMode(SDL_Window* window) {
    SDL_DisplayMode wanted{}, closest{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &wanted) != 0) return false;
    wanted.refresh_rate = 70;
    if (!SDL_GetClosestDisplayMode(display, &wanted, &closest)) return false;
    if (closest.refresh_rate < 69 || closest.refresh_rate > 71) return false;
    return SDL_SetWindowDisplayMode(window, &closest) == 0;
}

// The note's pixel is as large as the picture's, and the note sits four of them in from its
// top left corner, or from its bottom right.
struct NotePlacement {
    int scaleX, scaleY, x, y;
};
NotePlacement placeNote(const SDL_Rect& picture, const NoteImage& image, bool bottomRight) {
    int sx = std::max(1, picture.w / SCREEN_WIDTH), sy = std::max(1, picture.h / SCREEN_HEIGHT);
    if (bottomRight)
        return {sx, sy, picture.x + picture.w - (4 + image.width) * sx,
                picture.y + picture.h - (4 + image.height) * sy};
    return {sx, sy, picture.x + 4 * sx, picture.y + 4 * sy};
}

bool shows(const NoteLayer& note) {
    return note.image && note.alpha > 0;
}
} // namespace

bool GameWindow::fail(const char* call) {
    error = std::string(call) + " failed: " + SDL_GetError();
    return false;
}

bool GameWindow::open(const char* title, int width, int height, bool vsync) {
    // The plain window surface, not one SDL would build on top of a renderer: set before the
    // window has a surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail("SDL_CreateWindow");
    SDL_SetWindowMinimumSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!gpuMayRender()) return true;
    renderer = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return fail("SDL_CreateRenderer");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return fail("SDL_GetRendererInfo");
    if (rasterisesOnProcessor(info)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        return true;
    }
    pixelFormat = textureFormatFor(window, info);
    sharp = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    format = SDL_AllocFormat(pixelFormat);
    if (!format) return fail("SDL_AllocFormat");
    return recreateTextures();
}

void GameWindow::close() {
    for (NoteTexture* t : {&noteTexture, &keyRowTexture}) {
        if (t->texture) SDL_DestroyTexture(t->texture);
        *t = {};
    }
    if (crtTexture) SDL_DestroyTexture(crtTexture);
    if (scaled) SDL_DestroyTexture(scaled);
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (format) SDL_FreeFormat(format);
    crtTexture = scaled = picture = nullptr;
    renderer = nullptr;
    window = nullptr;
    format = nullptr;
    lastSurface = nullptr;
    scaledW = scaledH = crtW = crtH = 0;
    lookupValid = crtValid = false;
}

bool GameWindow::recreateTextures() {
    if (!renderer) return true;
    for (NoteTexture* t : {&noteTexture, &keyRowTexture}) {
        if (t->texture) SDL_DestroyTexture(t->texture);
        *t = {};
    }
    if (crtTexture) SDL_DestroyTexture(crtTexture);
    if (scaled) SDL_DestroyTexture(scaled);
    if (picture) SDL_DestroyTexture(picture);
    crtTexture = scaled = nullptr;
    scaledW = scaledH = crtW = crtH = 0;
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

void GameWindow::show() {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    bordersDirty = true;
}

void GameWindow::hide() {
    SDL_HideWindow(window);
}

bool GameWindow::fullscreen() const {
    return borderlessFullscreen || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GameWindow::setFullscreen(bool on, bool exclusive) {
    if (on == fullscreen()) return;
    bordersDirty = true;
    if (!on && borderlessFullscreen) {
        borderlessFullscreen = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowedBounds.w, windowedBounds.h);
        SDL_SetWindowPosition(window, windowedBounds.x, windowedBounds.y);
        return;
    }
    if (!on) {
        SDL_SetWindowFullscreen(window, 0);
        return;
    }
    if (framedByWindowManager(window)) {
        // A refusal leaves the window as it was; the game goes on either way.
        if (exclusive && useSeventyHertzMode(window) &&
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
            return;
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) return;
    SDL_GetWindowPosition(window, &windowedBounds.x, &windowedBounds.y);
    SDL_GetWindowSize(window, &windowedBounds.w, &windowedBounds.h);
    borderlessFullscreen = true;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
}

void GameWindow::cycleScaling() {
    scaling = nextScaling(scaling);
    bordersDirty = true;
}

void GameWindow::toggleLook() {
    look = otherLook(look);
}

int GameWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void GameWindow::setIcon(const uint8_t* rgba, int width, int height) {
    // SDL copies the pixels; the surface only lends them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return; // the window keeps the system's icon
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The lookup is rebuilt only when the registers or the pixel format have changed.
bool GameWindow::useLookupFor(const PublishedFrame& frame, const SDL_PixelFormat* pixels) {
    if (lookupValid && frame.dacGeneration == lookupGeneration && pixels->format == lookupFormat)
        return false;
    lookup.build(frame.rgb, layoutOf(pixels));
    lookupGeneration = frame.dacGeneration;
    lookupFormat = pixels->format;
    lookupValid = true;
    return true;
}

// The CRT lookups follow the registers and the pixel format as the sharp one does.
void GameWindow::useCrtFor(const PublishedFrame& frame, const SDL_PixelFormat* pixels) {
    if (crtValid && frame.dacGeneration == crtGeneration && pixels->format == crtFormat) return;
    crt.build(frame.rgb, layoutOf(pixels));
    crtGeneration = frame.dacGeneration;
    crtFormat = pixels->format;
    crtValid = true;
}

bool GameWindow::upload(const PublishedFrame& frame) {
    useLookupFor(frame, format);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) return fail("SDL_LockTexture");
    convertPage(frame.pixels.data(), lookup, pixels, pitch);
    SDL_UnlockTexture(picture);
    return true;
}

bool GameWindow::present(const PublishedFrame& frame, bool fresh, const NoteLayers& notes) {
    return renderer ? presentThroughRenderer(frame, fresh, notes)
                    : presentThroughSurface(frame, notes);
}

void GameWindow::drawNoteOnSurface(SDL_Surface* surface, const SDL_Rect& pictureArea,
                                   const NoteLayer& note, bool bottomRight) {
    if (!note.image || note.alpha == 0 || pictureArea.w <= 0) return;
    const NoteImage& img = *note.image;
    NotePlacement at = placeNote(pictureArea, img, bottomRight);
    const SDL_PixelFormat* f = surface->format;
    for (int ny = 0; ny < img.height; ++ny)
        for (int nx = 0; nx < img.width; ++nx) {
            const uint8_t* src = &img.rgba[(size_t(ny) * size_t(img.width) + size_t(nx)) * 4];
            int a = src[3] * note.alpha / 255;
            if (a == 0) continue;
            for (int dy = 0; dy < at.scaleY; ++dy) {
                int y = at.y + ny * at.scaleY + dy;
                if (y >= pictureArea.y + pictureArea.h) break;
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                        ptrdiff_t(y) * surface->pitch);
                for (int dx = 0; dx < at.scaleX; ++dx) {
                    int x = at.x + nx * at.scaleX + dx;
                    if (x >= pictureArea.x + pictureArea.w) break;
                    uint8_t r, g, b;
                    SDL_GetRGB(row[x], f, &r, &g, &b);
                    auto mix = [&](uint8_t under, uint8_t over) {
                        return uint8_t((under * (255 - a) + over * a) / 255);
                    };
                    row[x] = SDL_MapRGB(f, mix(r, src[0]), mix(g, src[1]), mix(b, src[2]));
                }
            }
        }
}

bool GameWindow::presentThroughSurface(const PublishedFrame& frame, const NoteLayers& notes) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return fail("SDL_GetWindowSurface");
    if (surface->format->BytesPerPixel != 4) {
        error = "the window surface is not 32 bits a pixel";
        return false;
    }
    SDL_Rect dest = pictureRect(surface->w, surface->h, 1.0f, scaling);
    bool whole = bordersDirty || surface != lastSurface;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return fail("SDL_LockSurface");
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    bool withNotes = shows(notes.note) || shows(notes.keyRow);
    const std::vector<PictureRect>* bands = nullptr;
    if (look == LOOK_CRT) {
        useCrtFor(frame, surface->format);
        if (dest.w > 0 && dest.h > 0)
            crt.convert(frame.pixels.data(),
                        pixels + ptrdiff_t(dest.y) * surface->pitch + ptrdiff_t(dest.x) * 4,
                        surface->pitch, dest.w, dest.h);
    } else {
        bool rebuilt = useLookupFor(frame, surface->format);
        PictureRect at{dest.x, dest.y, dest.w, dest.h};
        // The surface still holds the last sharp picture in the same place: only the rows the
        // game changed are converted and sent on.
        if (!whole && !rebuilt && sharpShown && !notesShown && !withNotes &&
            SDL_RectEquals(&dest, &shownRect))
            bands = &converter.convertChanged(frame.pixels.data(), shownPage.data(), lookup, pixels,
                                              surface->pitch, at);
        else
            converter.convert(frame.pixels.data(), lookup, pixels, surface->pitch, at);
        shownPage = frame.pixels;
        shownRect = dest;
    }
    sharpShown = look == LOOK_SHARP;
    notesShown = withNotes;
    drawNoteOnSurface(surface, dest, notes.note, false);
    drawNoteOnSurface(surface, dest, notes.keyRow, true);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    int rc = 0;
    if (whole || dest.w <= 0) {
        rc = SDL_UpdateWindowSurface(window);
    } else {
        // Whole rows of the surface: the X server copies those with memcpy, and anything
        // narrower through a slower blit. The bars beside the picture go too, black as they are.
        sentBands.assign(1, dest);
        if (bands) {
            sentBands.clear();
            for (const PictureRect& b : *bands) sentBands.push_back({b.x, b.y, b.w, b.h});
        }
        for (SDL_Rect& r : sentBands) r.x = 0, r.w = surface->w;
        if (!sentBands.empty())
            rc = SDL_UpdateWindowSurfaceRects(window, sentBands.data(), int(sentBands.size()));
    }
    if (rc != 0) return fail("SDL_UpdateWindowSurface");
    bordersDirty = false;
    lastSurface = surface;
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

// The look at the picture's size into a texture of that size, copied one to one; converted again
// for a new frame or size.
bool GameWindow::drawCrtPicture(const PublishedFrame& frame, bool fresh, const SDL_Rect& dest) {
    bool made = false;
    if (!crtTexture || crtW != dest.w || crtH != dest.h) {
        if (crtTexture) SDL_DestroyTexture(crtTexture);
        crtW = dest.w;
        crtH = dest.h;
        crtTexture =
            SDL_CreateTexture(renderer, pixelFormat, SDL_TEXTUREACCESS_STREAMING, crtW, crtH);
        if (!crtTexture) return fail("SDL_CreateTexture");
        made = true;
    }
    if (fresh || made || !crtValid || frame.dacGeneration != crtGeneration) {
        useCrtFor(frame, format);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(crtTexture, nullptr, &pixels, &pitch) != 0)
            return fail("SDL_LockTexture");
        crt.convert(frame.pixels.data(), static_cast<uint8_t*>(pixels), pitch, crtW, crtH);
        SDL_UnlockTexture(crtTexture);
    }
    if (SDL_RenderCopy(renderer, crtTexture, nullptr, &dest) != 0) return fail("SDL_RenderCopy");
    return true;
}

bool GameWindow::drawNoteThroughRenderer(NoteTexture& t, const SDL_Rect& dest,
                                         const NoteLayer& note, bool bottomRight) {
    if (!note.image || note.alpha == 0 || note.image->width <= 0) return true;
    if (t.id != note.id) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      note.image->width, note.image->height);
        if (!t.texture) return fail("SDL_CreateTexture");
        SDL_UpdateTexture(t.texture, nullptr, note.image->rgba.data(), note.image->width * 4);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
        t.id = note.id;
    }
    NotePlacement at = placeNote(dest, *note.image, bottomRight);
    SDL_Rect r{at.x, at.y, note.image->width * at.scaleX, note.image->height * at.scaleY};
    SDL_SetTextureAlphaMod(t.texture, note.alpha);
    if (SDL_RenderCopy(renderer, t.texture, nullptr, &r) != 0) return fail("SDL_RenderCopy");
    return true;
}

bool GameWindow::presentThroughRenderer(const PublishedFrame& frame, bool fresh,
                                        const NoteLayers& notes) {
    int windowW = 0, windowH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0)
        return fail("SDL_GetRendererOutputSize");
    float density = windowW > 0 ? float(outW) / float(windowW) : 1.0f;
    SDL_Rect dest = pictureRect(windowW, windowH, density, scaling);
    if (SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) != 0) return fail("SDL_SetRenderDrawColor");
    if (SDL_RenderClear(renderer) != 0) return fail("SDL_RenderClear");
    // The sharp texture is filled only while the look is sharp, so frames that came during the
    // CRT look leave it behind.
    if (look == LOOK_CRT) {
        pictureBehind = pictureBehind || fresh;
        if (dest.w > 0 && dest.h > 0 && !drawCrtPicture(frame, fresh, dest)) return false;
    } else {
        if ((fresh || pictureBehind) && !upload(frame)) return false;
        pictureBehind = false;
        if (dest.w > 0 && dest.h > 0 && !drawPicture(dest)) return false;
    }
    if (!drawNoteThroughRenderer(noteTexture, dest, notes.note, false) ||
        !drawNoteThroughRenderer(keyRowTexture, dest, notes.keyRow, true))
        return false;
    SDL_RenderPresent(renderer);
    return true;
}
