// page_look.h -- what the CRT look and a replay's key row ask of the page (look.js)
#pragma once

#include <cstdint>

#include "host/look.h"

// The picture's size on the page in device pixels, as its layout placed it.
void pageLookSize(int& width, int& height);
// width x height RGBA pixels of the CRT look over the page's own canvas.
void pageDrawLook(const uint32_t* rgba, int width, int height);
// The look in force: the page shows its canvas of the look or not, its button says which.
void pageLookShown(Look look);
// The player changed the look: kept in the page's settings.
void pageKeepLook(Look look);
// A demo is replayed at the game's pace (the key row's toggle offered) or no longer is.
void pageDemoPlaying(bool playing);
// The controls the replayed demo holds for the frame on show (HeldKeys::bits).
void pageKeyRow(uint8_t bits);
