// window.h -- the game's window: a streaming texture in the window's own pixel format, scaled
// sharply into the rectangle of the scaling mode (4:3 at first), black bars around, presented
// with vsync
//
// Everything here runs on the main thread, the one that created the window.
#pragma once

#include <SDL.h>
#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/page_to_window.h"

// What the game published: display memory and the colour registers of the same moment.
struct PublishedFrame {
    std::array<uint8_t, PAGE_BYTES> pixels{};
    std::array<uint8_t, 768> rgb{};
    uint32_t dacGeneration = 0;
};

struct GameWindow {
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow() { close(); }

    // Creates the window (hidden until the game sets mode 13h), the renderer and the textures;
    // width x height points, or desktop fullscreen from the start. False, with error saying
    // which SDL call failed and why.
    bool open(const char* title, int width, int height, bool fullscreen = false);
    void close();

    void setVisible(bool visible);
    bool visible() const;
    bool fullscreen() const;
    // Desktop fullscreen on and off; never a mode change.
    void toggleFullscreen();
    // The next scaling mode (F10); the window shows it at the next present.
    void cycleScaling() { scaling = nextScaling(scaling); }
    // The icon the window system shows for the window: width x height RGBA bytes, row by row.
    void setIcon(const uint8_t* rgba, int width, int height);
    // After SDL_RENDER_DEVICE_RESET: the textures are gone and are made again.
    bool recreateTextures();

    // Converts the frame into the streaming texture, rebuilding the colour lookup only when the
    // registers have changed since the last frame.
    bool upload(const PublishedFrame& frame);
    // Draws the last uploaded picture and presents it.
    bool present();

    std::string error;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr; // 320 x 200, nearest
    SDL_Texture* scaled = nullptr;  // a whole multiple of 320 x 200, linear
    int scaledW = 0, scaledH = 0;
    uint32_t pixelFormat = SDL_PIXELFORMAT_ARGB8888;
    ScalingMode scaling = SCALING_ASPECT;
    bool sharp = false; // whole-multiple step available and worth it (not the software renderer)

  private:
    bool fail(const char* call);
    bool drawPicture(const SDL_Rect& dest);

    SDL_PixelFormat* format = nullptr;
    ColourLookup lookup;
    uint32_t lookupGeneration = 0;
    bool lookupValid = false;
};
