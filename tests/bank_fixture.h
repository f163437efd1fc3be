// bank_fixture.h -- tiny image banks built by hand for the game's tests
#pragma once

#include <cstdint>
#include <vector>

#include "game/state.h"

// width, height, pixels row by row (an empty list makes an empty image)
struct TestImage {
    int w, h;
    std::vector<uint8_t> px;
};

inline TestImage solidImage(int w, int h, uint8_t colour) {
    return {w, h, std::vector<uint8_t>(std::size_t(w * h), colour)};
}

// Image n of the bank is images[n - 1], laid out as the loader lays out a file's data.
inline void buildBank(ImageTable& data, ImageTable& index, const std::vector<TestImage>& images) {
    std::vector<int16_t> words, starts;
    for (const TestImage& im : images) {
        starts.push_back(int16_t(words.size() + 1));
        words.push_back(int16_t(im.w * 8));
        words.push_back(int16_t(im.h));
        std::vector<uint8_t> px = im.px;
        if (px.size() % 2) px.push_back(0);
        for (std::size_t i = 0; i < px.size(); i += 2)
            words.push_back(int16_t(px[i] | (px[i + 1] << 8)));
    }
    data.resize(1, long(words.size()));
    for (std::size_t i = 0; i < words.size(); ++i) data[long(i) + 1] = words[i];
    index.resize(1, long(starts.size()));
    for (std::size_t i = 0; i < starts.size(); ++i) index[long(i) + 1] = starts[i];
}
