// scaled_picture.cpp -- colour lookup and page conversion, scaled by nearest neighbour with each
// source row converted once
#include "host/scaled_picture.h"

#include <cstring>

void ColourLookup::build(const std::array<uint8_t, 768>& rgb, PixelLayout layout) {
    for (int i = 0; i < 256; ++i)
        colour[size_t(i)] = uint32_t(widenComponent(rgb[size_t(i) * 3])) << layout.redShift |
                            uint32_t(widenComponent(rgb[size_t(i) * 3 + 1])) << layout.greenShift |
                            uint32_t(widenComponent(rgb[size_t(i) * 3 + 2])) << layout.blueShift |
                            layout.opaque;
}

// The restrict promises let the compiler build four pixels per store; without them every store
// could change the lookup or the page and each lookup would wait for the store before it.
static void convertRow(const uint8_t* __restrict in, const uint32_t* __restrict lut,
                       uint32_t* __restrict out) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) out[x] = lut[in[x]];
}

void convertPage(const uint8_t* page, const ColourLookup& lookup, void* pixels, int pitch) {
    auto* row = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < SCREEN_HEIGHT; ++y, row += pitch, page += SCREEN_WIDTH)
        convertRow(page, lookup.colour.data(), reinterpret_cast<uint32_t*>(row));
}

void ScaledConverter::resize(int w, int h) {
    if (w == width && h == height) return;
    width = w;
    height = h;
    column.resize(size_t(w));
    for (int x = 0; x < w; ++x) column[size_t(x)] = uint16_t(x * SCREEN_WIDTH / w);
}

static void convertScaledRow(const uint8_t* __restrict in, const uint32_t* __restrict lut,
                             const uint16_t* __restrict column, int width,
                             uint32_t* __restrict out) {
    for (int x = 0; x < width; ++x) out[x] = lut[in[column[x]]];
}

// A width of a whole multiple of the page's takes each register's colour once for the factor
// pixels that repeat it; the column table gives the same pixels, one lookup each.
template <int FACTOR>
static void convertWholeMultipleRow(const uint8_t* __restrict in, const uint32_t* __restrict lut,
                                    uint32_t* __restrict out) {
    for (int x = 0; x < SCREEN_WIDTH; ++x, out += FACTOR) {
        uint32_t c = lut[in[x]];
        for (int k = 0; k < FACTOR; ++k) out[k] = c;
    }
}

using RowConverter = void (*)(const uint8_t*, const uint32_t*, uint32_t*);

static RowConverter wholeMultipleRow(int width) {
    switch (width) {
    case SCREEN_WIDTH * 2:
        return convertWholeMultipleRow<2>;
    case SCREEN_WIDTH * 3:
        return convertWholeMultipleRow<3>;
    case SCREEN_WIDTH * 4:
        return convertWholeMultipleRow<4>;
    case SCREEN_WIDTH * 5:
        return convertWholeMultipleRow<5>;
    case SCREEN_WIDTH * 6:
        return convertWholeMultipleRow<6>;
    default:
        return nullptr;
    }
}

// Output rows fromY to toY (exclusive) of the picture whose first row is first.
void ScaledConverter::convertRows(const uint8_t* page, const ColourLookup& lookup, uint8_t* first,
                                  int pitch, int fromY, int toY) {
    RowConverter whole = wholeMultipleRow(width);
    uint8_t* previous = nullptr;
    int previousSource = -1;
    for (int y = fromY; y < toY; ++y) {
        uint8_t* row = first + ptrdiff_t(y) * pitch;
        int source = y * SCREEN_HEIGHT / height;
        if (source == previousSource) {
            std::memcpy(row, previous, size_t(width) * 4);
        } else if (whole) {
            whole(page + source * SCREEN_WIDTH, lookup.colour.data(),
                  reinterpret_cast<uint32_t*>(row));
        } else {
            convertScaledRow(page + source * SCREEN_WIDTH, lookup.colour.data(), column.data(),
                             width, reinterpret_cast<uint32_t*>(row));
        }
        previous = row;
        previousSource = source;
    }
}

void ScaledConverter::convert(const uint8_t* page, const ColourLookup& lookup,
                              uint8_t* surfacePixels, int pitch, const PictureRect& dest) {
    if (dest.w <= 0 || dest.h <= 0) return;
    resize(dest.w, dest.h);
    uint8_t* first = surfacePixels + ptrdiff_t(dest.y) * pitch + ptrdiff_t(dest.x) * 4;
    convertRows(page, lookup, first, pitch, 0, dest.h);
}

// The first output row that shows source row sy, for a picture height rows high.
static int firstOutputRow(int sy, int height) {
    return (sy * height + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT;
}

const std::vector<PictureRect>& ScaledConverter::convertChanged(const uint8_t* page,
                                                                const uint8_t* before,
                                                                const ColourLookup& lookup,
                                                                uint8_t* surfacePixels, int pitch,
                                                                const PictureRect& dest) {
    bands.clear();
    if (dest.w <= 0 || dest.h <= 0) return bands;
    resize(dest.w, dest.h);
    uint8_t* first = surfacePixels + ptrdiff_t(dest.y) * pitch + ptrdiff_t(dest.x) * 4;
    auto same = [&](int sy) {
        return std::memcmp(page + sy * SCREEN_WIDTH, before + sy * SCREEN_WIDTH, SCREEN_WIDTH) == 0;
    };
    for (int sy = 0; sy < SCREEN_HEIGHT;) {
        if (same(sy)) {
            ++sy;
            continue;
        }
        int end = sy + 1;
        while (end < SCREEN_HEIGHT && !same(end)) ++end;
        int fromY = firstOutputRow(sy, dest.h), toY = firstOutputRow(end, dest.h);
        if (toY > fromY) {
            convertRows(page, lookup, first, pitch, fromY, toY);
            bands.push_back({dest.x, dest.y + fromY, dest.w, toY - fromY});
        }
        sy = end;
    }
    return bands;
}
