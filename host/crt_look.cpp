// crt_look.cpp -- the beam's weights, the grille, and the page through them by lookups
#include "host/crt_look.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "host/colour.h"
#include "platform/platform.h"

namespace {
// The beam's profile across a line is cos^2 raised to a power: narrow for dark colours, so the
// gaps show, and wider for bright ones, which bloom into the gap as a real beam did. cos^2 is
// smooth across the gap, so no line ends on an edge whatever rows sample it.
constexpr double BEAM_POWER_DARK = 2.2;
constexpr double BEAM_POWER_BRIGHT = 0.55;
// Light the grille lets through beside a channel's own stripe.
constexpr double GRILLE_BESIDE = 0.55;
// The monitor's gamma: the weights act on light, not on the stored values.
constexpr double GAMMA = 2.2;
constexpr double GAIN_MOST = 4.0;

double beam(double distance, double light) {
    double c = std::cos(std::numbers::pi * distance);
    double power = BEAM_POWER_DARK + (BEAM_POWER_BRIGHT - BEAM_POWER_DARK) * std::sqrt(light);
    return std::pow(c * c, power);
}

double levelDistance(int level) {
    return double(level) / CRT_LEVEL_STEPS;
}

// Light of value at level on or beside its stripe, before the gain.
double shone(int level, bool onStripe, double light) {
    return light * beam(levelDistance(level), light) * (onStripe ? 1.0 : GRILLE_BESIDE);
}

// The mean light of a flat field at gain g: every level over half a line (the ends count half,
// as a trapezoid), each on its stripe once and beside it twice, clipped at full.
double meanLight(double light, double g) {
    double sum = 0;
    for (int level = 0; level < CRT_LEVELS; ++level) {
        double part = std::min(1.0, g * shone(level, true, light)) +
                      2 * std::min(1.0, g * shone(level, false, light));
        sum += (level == 0 || level == CRT_LEVELS - 1 ? 0.5 : 1.0) * part / CRT_STRIPES;
    }
    return sum / (CRT_LEVELS - 1);
}

// The gain that makes the mean light what the value asks for, by bisection; the brightest
// values cannot reach it where the beam clips, and take the most gain allowed.
double gainFor(double light) {
    if (light <= 0) return 1;
    double low = 1, high = GAIN_MOST;
    if (meanLight(light, high) <= light) return high;
    for (int i = 0; i < 40; ++i) {
        double mid = (low + high) / 2;
        (meanLight(light, mid) < light ? low : high) = mid;
    }
    return (low + high) / 2;
}

using ChannelTable = std::array<std::array<std::array<uint8_t, 256>, 2>, CRT_LEVELS>;

ChannelTable buildChannels() {
    ChannelTable t{};
    for (int v = 0; v < 256; ++v) {
        double light = std::pow(v / 255.0, GAMMA);
        double g = gainFor(light);
        for (int level = 0; level < CRT_LEVELS; ++level)
            for (int on = 0; on < 2; ++on) {
                double out = std::min(1.0, g * shone(level, on != 0, light));
                t[size_t(level)][size_t(on)][size_t(v)] =
                    uint8_t(std::lround(255.0 * std::pow(out, 1.0 / GAMMA)));
            }
    }
    return t;
}

const ChannelTable& channels() {
    static const ChannelTable table = buildChannels();
    return table;
}

using StripeTable = std::array<std::array<uint32_t, 2 * CRT_STRIPES>, 256>;

// The stripes red, green, blue repeat from the picture's left edge; column x is on stripe x % 3
// and shows page column column[x].
void convertAnyRow(const uint8_t* __restrict in, const StripeTable& lut,
                   const uint16_t* __restrict column, int width, uint32_t* __restrict out) {
    int x = 0;
    for (; x + CRT_STRIPES <= width; x += CRT_STRIPES)
        for (int s = 0; s < CRT_STRIPES; ++s) out[x + s] = lut[in[column[x + s]]][size_t(s)];
    for (int s = 0; x < width; ++x, ++s) out[x] = lut[in[column[x]]][size_t(s)];
}

// Page pixel c of a row K times as wide as the page covers columns cK .. cK + K - 1 from
// stripe cK % 3 on: stored four pixels at a time from its entry at that stripe, each store's
// fourth pixel written over by the next. The last page pixel stops at the row's end.
template <int K> void storeRun(const StripeTable& lut, uint8_t index, int c, uint32_t* out) {
    const uint32_t* from = lut[index].data() + (c * K) % CRT_STRIPES;
    for (int k = 0; k < K; k += CRT_STRIPES) std::memcpy(out + c * K + k, from, 16);
}

template <int K>
void convertWholeRow(const uint8_t* __restrict in, const StripeTable& lut,
                     uint32_t* __restrict out) {
    int c = 0;
    for (; c + CRT_STRIPES < SCREEN_WIDTH; c += CRT_STRIPES) {
        storeRun<K>(lut, in[c], c, out);
        storeRun<K>(lut, in[c + 1], c + 1, out);
        storeRun<K>(lut, in[c + 2], c + 2, out);
    }
    for (; c < SCREEN_WIDTH - 1; ++c) storeRun<K>(lut, in[c], c, out);
    const uint32_t* from = lut[in[c]].data() + (c * K) % CRT_STRIPES;
    for (int k = 0; k < K; ++k) out[c * K + k] = from[k % CRT_STRIPES];
}

void convertRow(const uint8_t* in, const StripeTable& lut, const uint16_t* column, int width,
                uint32_t* out) {
    switch (width) {
    case 3 * SCREEN_WIDTH:
        return convertWholeRow<3>(in, lut, out);
    case 4 * SCREEN_WIDTH:
        return convertWholeRow<4>(in, lut, out);
    case 5 * SCREEN_WIDTH:
        return convertWholeRow<5>(in, lut, out);
    case 6 * SCREEN_WIDTH:
        return convertWholeRow<6>(in, lut, out);
    default:
        return convertAnyRow(in, lut, column, width, out);
    }
}
} // namespace

CrtRow crtRow(int y, int height) {
    // The row's centre (y + 1/2) in lines is (2y + 1) * 200 / (2 * height), below 200 for every
    // row; its distance from the line's centre is |remainder - height| / (2 * height) of a line.
    int64_t twice = int64_t(2 * y + 1) * SCREEN_HEIGHT;
    int64_t span = 2 * int64_t(height);
    int64_t line = twice / span;
    int64_t off = std::abs(twice - line * span - height);
    return {uint8_t(line), uint8_t((off * CRT_LEVEL_STEPS + height) / span)};
}

uint8_t crtChannel(int level, bool onStripe, uint8_t value) {
    return channels()[size_t(level)][onStripe ? 1 : 0][value];
}

void CrtConverter::build(const std::array<uint8_t, 768>& rgb6, PixelLayout layout) {
    const ChannelTable& t = channels();
    for (size_t level = 0; level < size_t(CRT_LEVELS); ++level)
        for (size_t i = 0; i < 256; ++i)
            for (size_t stripe = 0; stripe < size_t(CRT_STRIPES); ++stripe) {
                auto through = [&](size_t c) {
                    return uint32_t(
                        t[level][stripe == c ? 1 : 0][widenComponent(rgb6[i * 3 + c] & 63)]);
                };
                uint32_t pixel = through(0) << layout.redShift | through(1) << layout.greenShift |
                                 through(2) << layout.blueShift | layout.opaque;
                lookup[level][i][stripe] = lookup[level][i][stripe + CRT_STRIPES] = pixel;
            }
}

void CrtConverter::plan(int width, int height) {
    if (width == plannedWidth && height == plannedHeight) return;
    plannedWidth = width;
    plannedHeight = height;
    column.resize(size_t(width));
    for (int x = 0; x < width; ++x) column[size_t(x)] = uint16_t(x * SCREEN_WIDTH / width);
    rows.assign(size_t(height), {});
    // Rows of one line lie together, so an earlier row of the same weight is among the few
    // just before.
    for (int y = 0; y < height; ++y) {
        PlannedRow& r = rows[size_t(y)];
        r.at = crtRow(y, height);
        for (int e = y - 1; e >= 0 && rows[size_t(e)].at.line == r.at.line; --e)
            if (rows[size_t(e)].at.level == r.at.level) {
                r.copyOf = e;
                break;
            }
    }
}

void CrtConverter::convert(const uint8_t* page, uint8_t* pixels, int pitch, int width, int height) {
    if (width <= 0 || height <= 0) return;
    plan(width, height);
    for (int y = 0; y < height; ++y) {
        const PlannedRow& r = rows[size_t(y)];
        uint8_t* row = pixels + ptrdiff_t(y) * pitch;
        if (r.copyOf >= 0)
            std::memcpy(row, pixels + ptrdiff_t(r.copyOf) * pitch, size_t(width) * 4);
        else
            convertRow(page + size_t(r.at.line) * SCREEN_WIDTH, lookup[r.at.level], column.data(),
                       width, reinterpret_cast<uint32_t*>(row));
    }
}
