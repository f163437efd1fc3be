// window.h -- the game's window and the two ways a frame reaches it
//
// Without a GPU (no render node on Linux, the renderer is software, or OpenGL on a rasteriser that
// runs on the processor) the frame goes through the plain window surface: one pass of colour lookup
// and nearest scaling straight into the surface, the black bars filled only when the window changed
// size or was exposed, and only the picture's rectangle sent on. With a GPU the renderer scales
// a streaming texture sharply (nearest to a whole multiple, then linear down). The CRT look is
// converted on the processor at the picture's size either way (host/crt_look.h): into the
// surface, or into a streaming texture of that size that the renderer copies one to one.
//
// Everything here runs on the main thread, the one that created the window.
#pragma once

#include <SDL.h>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/crt_look.h"
#include "host/look.h"
#include "host/notes.h"
#include "platform/platform.h"
#include "platform/sdl/page_to_window.h"

// What the game published: display memory and the colour registers of the same moment.
struct PublishedFrame {
    std::array<uint8_t, PAGE_BYTES> pixels{};
    std::array<uint8_t, 768> rgb{};
    uint32_t dacGeneration = 0;
    uint8_t heldKeys = 0; // the controls a replayed demo held for this frame (HeldKeys::bits)
};

// A note to draw over the picture; id changes whenever the image does.
struct NoteLayer {
    const NoteImage* image = nullptr;
    int id = 0;
    uint8_t alpha = 0;
};
// The notes' corner is the top left; the key row of a replay stands in the bottom right.
struct NoteLayers {
    NoteLayer note, keyRow;
};

struct GameWindow {
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow() { close(); }

    // Creates the window (hidden until the game sets mode 13h) and picks the way frames reach
    // it; vsync asks the renderer to wait for the display's refresh. False, with error saying
    // which SDL call failed and why.
    bool open(const char* title, int width, int height, bool vsync);
    void close();

    void show();
    void hide();
    bool fullscreen() const;
    // Fullscreen on or off. Where a window manager frames the window it is asked for desktop
    // fullscreen (or the display's mode nearest 70 Hz when exclusive); without one the window
    // itself becomes borderless and covers the display, as no one else would resize it.
    void setFullscreen(bool on, bool exclusive);
    // The next scaling mode (F10); the window shows it at the next present.
    void cycleScaling();
    // Sharp pixels or the CRT look (F9); shown at the next present.
    void toggleLook();
    // The window changed size or was uncovered: the bars are drawn again at the next present.
    void exposed() { bordersDirty = true; }
    // The icon the window system shows for the window: width x height RGBA bytes, row by row.
    void setIcon(const uint8_t* rgba, int width, int height);
    // After SDL_RENDER_DEVICE_RESET: the textures are gone and are made again.
    bool recreateTextures();
    // The display's refresh rate in Hz, 0 when it does not say.
    int refreshRate() const;

    // Draws frame (fresh: not drawn before) with the notes over it and presents it.
    bool present(const PublishedFrame& frame, bool fresh, const NoteLayers& notes);

    bool throughSurface() const { return !renderer; }

    std::string error;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // null: frames go through the window surface
    SDL_Texture* picture = nullptr;    // 320 x 200, nearest
    SDL_Texture* scaled = nullptr;     // a whole multiple of 320 x 200, linear
    SDL_Texture* crtTexture = nullptr; // the CRT look at the picture's size
    int scaledW = 0, scaledH = 0, crtW = 0, crtH = 0;
    uint32_t pixelFormat = SDL_PIXELFORMAT_ARGB8888;
    ScalingMode scaling = SCALING_ASPECT;
    Look look = LOOK_SHARP;
    bool sharp = false; // whole-multiple step available and worth it (a GPU renders)

  private:
    bool fail(const char* call);
    bool useLookupFor(const PublishedFrame& frame, const SDL_PixelFormat* pixels);
    bool upload(const PublishedFrame& frame);
    void useCrtFor(const PublishedFrame& frame, const SDL_PixelFormat* pixels);
    bool drawPicture(const SDL_Rect& dest);
    bool drawCrtPicture(const PublishedFrame& frame, bool fresh, const SDL_Rect& dest);
    bool presentThroughRenderer(const PublishedFrame& frame, bool fresh, const NoteLayers& notes);
    bool presentThroughSurface(const PublishedFrame& frame, const NoteLayers& notes);
    void drawNoteOnSurface(SDL_Surface* surface, const SDL_Rect& picture, const NoteLayer& note,
                           bool bottomRight);
    // The layer's texture, made again when its image changed.
    struct NoteTexture {
        SDL_Texture* texture = nullptr;
        int id = -1;
    };
    bool drawNoteThroughRenderer(NoteTexture& t, const SDL_Rect& picture, const NoteLayer& note,
                                 bool bottomRight);
    SDL_Rect pictureRectNow();

    SDL_PixelFormat* format = nullptr;
    ColourLookup lookup;
    uint32_t lookupGeneration = 0;
    uint32_t lookupFormat = SDL_PIXELFORMAT_UNKNOWN;
    bool lookupValid = false;
    ScaledConverter converter;
    CrtConverter crt;
    uint32_t crtGeneration = 0;
    uint32_t crtFormat = SDL_PIXELFORMAT_UNKNOWN;
    bool crtValid = false;
    bool pictureBehind = false; // the picture texture misses frames shown in the CRT look
    NoteTexture noteTexture, keyRowTexture;
    SDL_Surface* lastSurface = nullptr;
    // What the surface shows of the last sharp picture, to convert only the rows that changed.
    std::array<uint8_t, PAGE_BYTES> shownPage{};
    SDL_Rect shownRect{};
    bool sharpShown = false, notesShown = false;
    std::vector<SDL_Rect> sentBands;
    bool bordersDirty = true;
    bool borderlessFullscreen = false;
    SDL_Rect windowedBounds{};
};
