// banks.h -- the palette and the five banks the game draws from, loaded at start-up
#pragma once

#include <string>

#include "display/image_bank.h"
#include "game/state.h"

// The six data files the game reads, in the order it loads them.
inline constexpr const char* DATA_FILES[] = {"Kv.Pal",      "ZarkoShp.Put", "ZarkEnem.Put",
                                             "ZarkLvl.Put", "ZarkoFnt.Put", "ZarkoEX.Put"};

// Start-up: checks that "Kv.Pal" and the five image files are all in assetPath ("File not
// found" naming the first missing one, creating nothing), then loads the palette and each bank.
// Any failure ends with the error named and the file named. A bank that loads but lacks an image
// the game draws, or whose image reaches past its data, fails here with "Input past end of
// file" and what it lacks: "ZarkoShp.Put: holds 15 images, the game draws up to 25".
void loadAssets();
