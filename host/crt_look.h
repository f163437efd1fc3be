// crt_look.h -- the picture as a monitor of the time showed it: 200 beam lines with dark gaps,
// an aperture grille across, brightness made up
//
// Every output row belongs to the beam line its centre falls on and takes a weight from its
// distance to that line's centre, so any height works (at 720 rows a line is 3.6 rows tall).
// The weights are quantised to CRT_LEVELS steps; each step has a lookup through the colour
// registers that gives a colour's pixels on the grille's three stripes, so a row is a lookup per
// pixel (per page pixel where the row is a whole multiple of the page's width), and a row that
// repeats an earlier one of the same line and weight is copied. The arithmetic happens once per
// channel value and weight, when the tables are built.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/colour.h"

// A row's distance from its line's centre in 1/CRT_LEVEL_STEPS of a line, rounded: 0 at the
// centre, CRT_LEVELS - 1 in the gap between two lines.
constexpr int CRT_LEVEL_STEPS = 32;
constexpr int CRT_LEVELS = CRT_LEVEL_STEPS / 2 + 1;
// The grille's stripes repeat every three output columns: red, green, blue.
constexpr int CRT_STRIPES = 3;

struct CrtRow {
    uint8_t line = 0;  // the beam line, 0..199
    uint8_t level = 0; // 0..CRT_LEVELS - 1
};
// Output row y of a picture height rows tall (height > 0).
CrtRow crtRow(int y, int height);

// One 8-bit channel value through the beam at level, on its own grille stripe or beside it.
// Built once from the continuous beam profile; brightness is made up per value so that a flat
// field of it averages to the same light over a line's height and the grille's three stripes,
// as far as the beam's peak allows.
uint8_t crtChannel(int level, bool onStripe, uint8_t value);

struct CrtConverter {
    // Rebuilds the lookups from the 768 register components (6 bits, entry 0 red first).
    void build(const std::array<uint8_t, 768>& rgb6, PixelLayout layout);
    // The 320 x 200 page into a width x height picture of 32-bit pixels whose rows start pitch
    // bytes apart from pixels. Nothing else is written.
    void convert(const uint8_t* page, uint8_t* pixels, int pitch, int width, int height);

  private:
    struct PlannedRow {
        CrtRow at;
        int copyOf = -1; // an earlier row of the same line and level, or -1
    };
    void plan(int width, int height);

    // Per level and colour: the pixel on the red, green, blue stripe and again, so that the
    // four pixels from any stripe on are four entries in a row.
    using Stripes = std::array<uint32_t, 2 * CRT_STRIPES>;
    std::vector<std::array<Stripes, 256>> lookup =
        std::vector<std::array<Stripes, 256>>(CRT_LEVELS);
    std::vector<uint16_t> column; // the page column each output column shows
    std::vector<PlannedRow> rows;
    int plannedWidth = 0, plannedHeight = 0;
};
