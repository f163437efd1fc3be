// scaled_picture.h -- the 320 x 200 page through the colour registers into 32-bit pixels, at the
// page's size or scaled into a rectangle of a larger picture
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/colour.h"
#include "host/scaling.h"
#include "platform/platform.h"

// The 256 colour registers as pixels in one 32-bit pixel layout.
struct ColourLookup {
    // Rebuilds the table from the 768 register components (entry 0 red first).
    void build(const std::array<uint8_t, 768>& rgb, PixelLayout layout);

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
                 const PictureRect& dest);
    // The same, but only for the source rows in which page differs from before, the page that
    // was converted into the same rectangle with the same lookup last time: the rest of the
    // picture is already there. The bands of dest written, top to bottom.
    const std::vector<PictureRect>& convertChanged(const uint8_t* page, const uint8_t* before,
                                                   const ColourLookup& lookup,
                                                   uint8_t* surfacePixels, int pitch,
                                                   const PictureRect& dest);

  private:
    void convertRows(const uint8_t* page, const ColourLookup& lookup, uint8_t* first, int pitch,
                     int fromY, int toY);

    std::vector<uint16_t> column;
    int width = 0, height = 0;
    std::vector<PictureRect> bands;
};
