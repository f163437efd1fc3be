// bench_blit.cpp -- the blitters and collision tests beside SDL2's blitter on the same 8-bit pixels
//
// Every fixture cycles through many distinct images with irregular holes and many positions, so
// that no branch predictor learns one tile. SDL draws into the very bytes the blitters draw into.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

#include "display/sprite.h"
#include "platform/platform.h"

#if __has_include(<SDL.h>)
#include <SDL.h>
#define ZARKO_BENCH_SDL 1
#endif

namespace {

constexpr int TILE_KINDS = 64;
constexpr int PLACES = 256; // positions cycled through per case (a power of two)

alignas(64) uint8_t page[PAGE_BYTES];

struct Image {
    int width, height;
    std::size_t offset; // in the bank
};

// A bank of images back to back, as the image files hold them.
struct Bank {
    std::vector<uint8_t> bytes;
    std::vector<Image> images;

    int add(int w, int h, const std::vector<uint8_t>& pixels) {
        images.push_back({w, h, bytes.size()});
        uint8_t header[4] = {uint8_t(w * 8), uint8_t((w * 8) >> 8), uint8_t(h), uint8_t(h >> 8)};
        bytes.insert(bytes.end(), header, header + 4);
        bytes.insert(bytes.end(), pixels.begin(), pixels.end());
        if (bytes.size() % 2) bytes.push_back(0); // banks are int16 arrays
        return int(images.size()) - 1;
    }
    SpriteImage view(int n) const {
        std::size_t at = images[std::size_t(n)].offset;
        return {bytes.data() + at, bytes.size() - at};
    }
    const uint8_t* pixels(int n) const { return bytes.data() + images[std::size_t(n)].offset + 4; }
};

// Runs of colour and holes of 1 to 6 pixels; each image has its own share of holes.
std::vector<uint8_t> holedPixels(std::mt19937& rng, int w, int h) {
    std::vector<uint8_t> p(std::size_t(w * h));
    int holes = std::uniform_int_distribution<int>(20, 70)(rng);
    std::uniform_int_distribution<int> run(1, 6), pct(0, 99), colour(1, 255);
    for (std::size_t i = 0; i < p.size();) {
        bool hole = pct(rng) < holes;
        uint8_t c = uint8_t(colour(rng));
        for (int n = run(rng); n > 0 && i < p.size(); --n, ++i) p[i] = hole ? 0 : c;
    }
    return p;
}

struct Place {
    int image;
    int16_t x, y;
};

struct Fixture {
    Bank bank;
    int tiles[TILE_KINDS];
    int complement[TILE_KINDS]; // non-zero exactly where the tile is 0
    std::vector<Place> interior, clipped, scene;

    Fixture() {
        std::mt19937 rng(2024);
        for (int k = 0; k < TILE_KINDS; ++k) {
            auto p = holedPixels(rng, 16, 16);
            tiles[k] = bank.add(16, 16, p);
            for (auto& b : p) b = b ? 0 : uint8_t(1 + rng() % 255);
            complement[k] = bank.add(16, 16, p);
        }
        std::uniform_int_distribution<int> kind(0, TILE_KINDS - 1);
        for (int i = 0; i < PLACES; ++i) {
            interior.push_back({tiles[kind(rng)], int16_t(rng() % 305), int16_t(rng() % 185)});
            // Across one edge or a corner, by 1 to 15 pixels.
            int over = 1 + int(rng() % 15);
            int16_t x = int16_t(rng() % 305), y = int16_t(rng() % 185);
            switch (rng() % 4) {
            case 0:
                x = int16_t(-over);
                break;
            case 1:
                x = int16_t(320 - 16 + over);
                break;
            case 2:
                y = int16_t(-over);
                break;
            default:
                y = int16_t(200 - 16 + over);
                break;
            }
            if (rng() % 4 == 0) y = int16_t(rng() % 2 ? -over : 200 - 16 + over);
            clipped.push_back({tiles[kind(rng)], x, y});
        }
        // A frame's worth: a main layer of 21 x 11 tiles scrolled by 5 pixels, two rows of a
        // near layer scrolled by 11, then 100 sprites of the sizes the game draws.
        for (int row = 0; row < 11; ++row)
            for (int col = 0; col < 21; ++col)
                scene.push_back({tiles[kind(rng)], int16_t(16 * col - 5), int16_t(16 * row)});
        for (int n = 0; n < 44; ++n)
            scene.push_back(
                {tiles[kind(rng)], int16_t(16 * (n % 22) - 11), int16_t(144 + 16 * (n / 22))});
        const int sizes[][3] = {{16, 16, 40}, {8, 3, 30}, {12, 12, 20}, {24, 16, 10}};
        for (auto [w, h, count] : sizes)
            for (int n = 0; n < count; ++n) {
                int image = bank.add(w, h, holedPixels(rng, w, h));
                scene.push_back({image, int16_t(int(rng() % (330 + w)) - w),
                                 int16_t(int(rng() % (186 + h)) - h)});
            }
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

template <void (*Draw)(uint8_t*, int16_t, int16_t, SpriteImage)>
void runPlaces(benchmark::State& st, const std::vector<Place>& places) {
    const Fixture& f = fixture();
    unsigned i = 0;
    for (auto _ : st) {
        const Place& p = places[i++ % PLACES];
        Draw(page, p.x, p.y, f.bank.view(p.image));
        benchmark::ClobberMemory();
    }
}

void BM_drawSpriteTransparent_interior(benchmark::State& st) {
    runPlaces<drawSpriteTransparent>(st, fixture().interior);
}
void BM_drawSpriteTransparent_clipped(benchmark::State& st) {
    runPlaces<drawSpriteTransparent>(st, fixture().clipped);
}
void BM_drawSpriteOpaque_interior(benchmark::State& st) {
    runPlaces<drawSpriteOpaque>(st, fixture().interior);
}
void BM_drawSpriteOpaque_clipped(benchmark::State& st) {
    runPlaces<drawSpriteOpaque>(st, fixture().clipped);
}
void BM_drawSpriteTranslucent_interior(benchmark::State& st) {
    runPlaces<drawSpriteTranslucent>(st, fixture().interior);
}

void BM_scene_drawSpriteTransparent(benchmark::State& st) {
    const Fixture& f = fixture();
    for (auto _ : st) {
        for (const Place& p : f.scene) drawSpriteTransparent(page, p.x, p.y, f.bank.view(p.image));
        benchmark::ClobberMemory();
    }
}

// Two 16 x 16 sprites at one place whose pixels never meet: the whole overlap is scanned.
void BM_collideSprites_noContact(benchmark::State& st) {
    const Fixture& f = fixture();
    unsigned i = 0;
    for (auto _ : st) {
        int k = int(i++ % TILE_KINDS);
        benchmark::DoNotOptimize(
            collideSprites(40, 50, f.bank.view(f.tiles[k]), 40, 50, f.bank.view(f.complement[k])));
    }
}

void BM_collideSpritePage_emptyPage(benchmark::State& st) {
    const Fixture& f = fixture();
    std::memset(page, 0, PAGE_BYTES);
    unsigned i = 0;
    for (auto _ : st) {
        const Place& p = f.interior[i++ % PLACES];
        benchmark::DoNotOptimize(collideSpritePage(page, p.x, p.y, f.bank.view(p.image)));
    }
}

#ifdef ZARKO_BENCH_SDL
// The same images as SDL surfaces sharing the destination's palette, the destination being the
// page itself; keyed on colour 0, and optionally run-length encoded.
struct SdlFixture {
    SDL_Surface* dest = nullptr;
    std::vector<SDL_Surface*> images;

    SdlFixture(bool key, bool rle) {
        const Fixture& f = fixture();
        dest = SDL_CreateRGBSurfaceWithFormatFrom(page, SCREEN_WIDTH, SCREEN_HEIGHT, 8,
                                                  SCREEN_WIDTH, SDL_PIXELFORMAT_INDEX8);
        for (std::size_t n = 0; n < f.bank.images.size(); ++n) {
            const Image& im = f.bank.images[n];
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormat(0, im.width, im.height, 8, SDL_PIXELFORMAT_INDEX8);
            SDL_SetSurfacePalette(s, dest->format->palette);
            for (int row = 0; row < im.height; ++row)
                std::memcpy(static_cast<uint8_t*>(s->pixels) + row * s->pitch,
                            f.bank.pixels(int(n)) + row * im.width, std::size_t(im.width));
            if (key) SDL_SetColorKey(s, SDL_TRUE, 0);
            if (rle) SDL_SetSurfaceRLE(s, 1);
            SDL_Rect r{0, 0, 0, 0};
            SDL_BlitSurface(s, nullptr, dest, &r); // settles the blit (and the encoding)
            images.push_back(s);
        }
    }
    ~SdlFixture() {
        for (SDL_Surface* s : images) SDL_FreeSurface(s);
        SDL_FreeSurface(dest);
    }
    void blit(const Place& p) {
        SDL_Rect r{p.x, p.y, 0, 0};
        SDL_BlitSurface(images[std::size_t(p.image)], nullptr, dest, &r);
    }
};

void runSdlPlaces(benchmark::State& st, const std::vector<Place>& places, bool key) {
    SdlFixture sdl(key, false);
    unsigned i = 0;
    for (auto _ : st) {
        sdl.blit(places[i++ % PLACES]);
        benchmark::ClobberMemory();
    }
}

void BM_SDL_colourKey_interior(benchmark::State& st) {
    runSdlPlaces(st, fixture().interior, true);
}
void BM_SDL_colourKey_clipped(benchmark::State& st) {
    runSdlPlaces(st, fixture().clipped, true);
}
void BM_SDL_plain_interior(benchmark::State& st) {
    runSdlPlaces(st, fixture().interior, false);
}
void BM_SDL_plain_clipped(benchmark::State& st) {
    runSdlPlaces(st, fixture().clipped, false);
}

void runSdlScene(benchmark::State& st, bool rle) {
    SdlFixture sdl(true, rle);
    for (auto _ : st) {
        for (const Place& p : fixture().scene) sdl.blit(p);
        benchmark::ClobberMemory();
    }
}
void BM_scene_SDL_colourKey(benchmark::State& st) {
    runSdlScene(st, false);
}
void BM_scene_SDL_colourKeyRLE(benchmark::State& st) {
    runSdlScene(st, true);
}
#endif

} // namespace

BENCHMARK(BM_drawSpriteTransparent_interior);
BENCHMARK(BM_drawSpriteTransparent_clipped);
BENCHMARK(BM_drawSpriteOpaque_interior);
BENCHMARK(BM_drawSpriteOpaque_clipped);
BENCHMARK(BM_drawSpriteTranslucent_interior);
BENCHMARK(BM_scene_drawSpriteTransparent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_collideSprites_noContact);
BENCHMARK(BM_collideSpritePage_emptyPage);
#ifdef ZARKO_BENCH_SDL
BENCHMARK(BM_SDL_colourKey_interior);
BENCHMARK(BM_SDL_colourKey_clipped);
BENCHMARK(BM_SDL_plain_interior);
BENCHMARK(BM_SDL_plain_clipped);
BENCHMARK(BM_scene_SDL_colourKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_scene_SDL_colourKeyRLE)->Unit(benchmark::kMicrosecond);
#endif
