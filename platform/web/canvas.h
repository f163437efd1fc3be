// canvas.h -- the 320 x 200 page through the colour registers as the canvas's RGBA pixels
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct CanvasPicture {
    CanvasPicture();
    // Converts the page through the 768 register components (entry 0 red first) and puts it on
    // the page's canvas. The colour lookup is rebuilt only when generation differs from the
    // last call's.
    void show(const uint8_t* page, const std::array<uint8_t, 768>& rgb, uint32_t generation);

  private:
    std::array<uint32_t, 256> lookup{};
    std::vector<uint32_t> rgba;
    uint32_t lookupGeneration = 0;
    bool lookupValid = false;
};
