// main.cpp -- zarko-assets: writes Kv.Pal and the five image files from the art sources
//   zarko-assets OUTDIR                 the game's data folder, and its icon zarko.png
//   zarko-assets --preview OUT.png [SCALE [BANK]]  contact sheets (of BANK's file only, if
//                                                  given) and a composed scene, 3x unless SCALE
//   zarko-assets --enlarge IN.png OUT.png SCALE    a game frame, enlarged to look at closely
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/assets/art_file.h"
#include "tools/assets/bank_art.h"
#include "tools/assets/icon.h"
#include "tools/assets/palette_art.h"
#include "tools/assets/preview.h"

namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw ArtError{path.string() + ": cannot write"};
}

std::vector<BankArt> allBanks() {
    return {buildShipBank(), buildEnemyBank(), buildTileBank(), buildFontBank(),
            buildExplosionBank()};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        Palette6 pal = readPaletteArt(artPath("palette.txt"));
        if (args.size() == 4 && args[0] == "--enlarge") {
            if (!enlargePng(args[1], args[2], std::stoi(args[3])))
                throw ArtError{args[1] + ": cannot enlarge into " + args[2]};
            return 0;
        }
        if (args.size() >= 2 && args.size() <= 4 && args[0] == "--preview") {
            int scale = args.size() >= 3 ? std::stoi(args[2]) : 3;
            if (scale < 1 || scale > 16) throw ArtError{"the preview scale is 1..16"};
            if (!writePreview(args[1], allBanks(), pal, scale, args.size() == 4 ? args[3] : ""))
                throw ArtError{args[1] + ": cannot write the preview"};
            return 0;
        }
        if (args.size() != 1 || args[0].starts_with("-")) {
            std::fprintf(
                stderr,
                "usage: zarko-assets OUTDIR | zarko-assets --preview OUT.png [SCALE [BANK]]\n");
            return 2;
        }
        std::filesystem::path dir(args[0]);
        std::filesystem::create_directories(dir);
        writeFile(dir / "Kv.Pal", longPaletteBytes(pal));
        std::vector<BankArt> banks = allBanks(); // ship, enemy, tile, font, explosion
        for (const BankArt& bank : banks) writeFile(dir / bank.fileName, bankFileBytes(bank));
        if (!writeIconPng((dir / "zarko.png").string(), iconPicture(banks[0], banks[2]), pal))
            throw ArtError{(dir / "zarko.png").string() + ": cannot write"};
    } catch (const ArtError& e) {
        std::fprintf(stderr, "zarko-assets: %s\n", e.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarko-assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
