// banks.cpp -- the palette and the five banks the game draws from, loaded at start-up
#include "game/banks.h"

#include "palette/palette.h"
#include "platform/files.h"

namespace {
struct BankFile {
    const char* name;
    ImageTable* data;
    ImageTable* index;
    long drawnUpTo; // the highest image number the game draws from the bank
};

// A bank that loads but lacks an image the game draws would end the game at that image's first
// draw, naming an index table; refused here instead, naming the file and what it lacks. An
// empty image (width or height 0) is the format's own and passes; an image whose pixels reach
// past the end of the bank's data does not.
void checkBankHolds(const std::string& fileName, const ImageTable& data, const ImageTable& index,
                    long drawnUpTo) {
    long count = index.count();
    if (count < drawnUpTo)
        raiseError(ERR_INPUT_PAST_END, fileName + ": holds " + std::to_string(count) +
                                           " images, the game draws up to " +
                                           std::to_string(drawnUpTo));
    for (long n = 1; n <= drawnUpTo; ++n) {
        long start = index[n];
        long w = data[start] / 8, h = data[start + 1];
        if (w <= 0 || h <= 0) continue;
        long bytesThere = 2 * (data.hi - start + 1);
        if (4 + w * h > bytesThere)
            raiseError(ERR_INPUT_PAST_END, fileName + ": image " + std::to_string(n) + " (" +
                                               std::to_string(w) + " x " + std::to_string(h) +
                                               ") reaches past the end of the data");
    }
}
} // namespace

void loadAssets() {
    const BankFile banks[] = {
        // the missiles' impact frames 24 and 25
        {"ZarkoShp.Put", &shipBank, &shipIndex, 25},
        // the enemy's frames 91 to 94
        {"ZarkEnem.Put", &enemyBank, &enemyIndex, 94},
        // the near layer's girders 22 to 31
        {"ZarkLvl.Put", &tileBank, &tileIndex, 31},
        // "s" (code 115) of the status line's "Fps:"
        {"ZarkoFnt.Put", &fontBank, &fontIndex, 84},
        // the explosion's frames 11 to 18
        {"ZarkoEX.Put", &explosionBank, &explosionIndex, 18},
    };
    std::string paletteName = assetPath + "Kv.Pal";

    // The open would create a missing file empty, leaving litter behind and, for the palette,
    // a game that plays on in black; so every file must be there before anything is opened.
    if (!fileExists(paletteName)) raiseError(ERR_FILE_NOT_FOUND, paletteName);
    for (const BankFile& b : banks)
        if (!fileExists(assetPath + b.name)) raiseError(ERR_FILE_NOT_FOUND, assetPath + b.name);

    std::string openedAs = paletteName;
    namingFile(paletteName, [&] { loadPalette(openedAs); });
    for (const BankFile& b : banks) {
        std::string fileName = assetPath + b.name;
        namingFile(fileName, [&] {
            loadImageArray(fileName, *b.data);
            buildImageIndex(*b.data, *b.index);
        });
        checkBankHolds(fileName, *b.data, *b.index, b.drawnUpTo);
    }
}
