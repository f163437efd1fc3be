// banks.cpp -- the palette and the five banks the game draws from, loaded at start-up
#include "game/banks.h"

#include "palette/palette.h"
#include "platform/files.h"

namespace {
struct BankFile {
    const char* name;
    ImageTable* data;
    ImageTable* index;
};
} // namespace

void loadAssets() {
    const BankFile banks[] = {
        {"ZarkoShp.Put", &shipBank, &shipIndex},          {"ZarkEnem.Put", &enemyBank, &enemyIndex},
        {"ZarkLvl.Put", &tileBank, &tileIndex},           {"ZarkoFnt.Put", &fontBank, &fontIndex},
        {"ZarkoEX.Put", &explosionBank, &explosionIndex},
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
    }
}
