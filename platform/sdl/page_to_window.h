// page_to_window.h -- the 320 x 200 picture through the colour registers, and where it goes in the
// window
#pragma once

#include <SDL.h>
#include <array>
#include <cstdint>
#include <vector>

#include "host/scaling.h"
#include "platform/platform.h"

// The 256 colour registers as pixels in one 32-bit pixel format.
struct ColourLookup {
    // Rebuilds the table from the 768 register components (entry 0 red first).
    void build(const std::array<uint8_t, 768>& rgb, const SDL_PixelFormat* format);

    std::array<uint32_t, 256> colour{};
};

// Writes the 320 x 200 page through the lookup into 32-bit rows that start pitch bytes apart.
void convertPage(const uint8_t* page, const ColourLookup& lookup, void* pixels, int pitch);

// The page through the lookup and scaled by nearest neighbour into the rectangle dest of a
// 32-bit surface, in one pass: each source row is converted once and copied for the output rows
// that repeat it. Nothing outside dest is written.
struct ScaledConverter {
    // Output column x of a dest.w-wide picture takes source column column[x].
    void resize(int width, int height);
    void convert(const uint8_t* page, const ColourLookup& lookup, uint8_t* surfacePixels, int pitch,
                 const SDL_Rect& dest);
    // The same, but only for the source rows in which page differs from before, the page that
    // was converted into the same rectangle with the same lookup last time: the rest of the
    // picture is already there. The bands of dest written, top to bottom.
    const std::vector<SDL_Rect>& convertChanged(const uint8_t* page, const uint8_t* before,
                                                const ColourLookup& lookup, uint8_t* surfacePixels,
                                                int pitch, const SDL_Rect& dest);

  private:
    void convertRows(const uint8_t* page, const ColourLookup& lookup, uint8_t* first, int pitch,
                     int fromY, int toY);

    std::vector<uint16_t> column;
    int width = 0, height = 0;
    std::vector<SDL_Rect> bands;
};

// Where the picture goes in a window of windowW x windowH points at pixelDensity pixels per
// point: centred, in output pixels. Empty when the window has no pixels. A window too small
// for one whole multiple gets the largest 16:10 rectangle in the whole-number mode.
SDL_Rect pictureRect(int windowW, int windowH, float pixelDensity, ScalingMode mode);
