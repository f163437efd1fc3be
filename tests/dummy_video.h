// dummy_video.h -- the SDL dummy video driver for one test; the environment is put back after
#pragma once

#include <cstdlib>
#include <string>

struct DummyVideo {
    std::string saved;
    bool had = std::getenv("SDL_VIDEODRIVER") != nullptr;
    DummyVideo() {
        if (had) saved = std::getenv("SDL_VIDEODRIVER");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyVideo() {
        if (had)
            setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
};
