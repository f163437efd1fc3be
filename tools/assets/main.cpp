// main.cpp -- zarko-assets: writes Kv.Pal and the five image files from the art sources
//   zarko-assets OUTDIR                 the game's data folder, and its icon zarko.png
//   zarko-assets --preview OUT.png [SCALE [BANK]]  contact sheets (of BANK's file only, if
//                                                  given) and a composed scene, 3x unless SCALE
//   zarko-assets --enlarge IN.png OUT.png SCALE    a game frame, enlarged to look at closely
//   zarko-assets --icon SIZE OUT.png               the icon at another size (the page's)
//   zarko-assets --ico OUT.ico                     the icon as Windows keeps it (zarko.exe's)
//   --art DIR with any of them reads the art sources from DIR instead of the build's art/
//
// Every file is written whole: the data set is written into temporary files beside the old
// one and renamed over it only once all seven are complete, so OUTDIR holds the old set or the
// new one, never a mix.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "output/file_identity.h"
#include "output/whole_file.h"
#include "platform/quit_signal.h"
#include "tools/assets/art_file.h"
#include "tools/assets/bank_art.h"
#include "tools/assets/icon.h"
#include "tools/assets/palette_art.h"
#include "tools/assets/preview.h"

namespace {
constexpr const char* PROG = "zarko-assets";
constexpr uint64_t MAX_SCALE = 16;

// A usage error found after CLI11 has parsed: exit 2.
struct UsageError {
    std::string message;
};

std::vector<BankArt> allBanks() {
    return {buildShipBank(), buildEnemyBank(), buildTileBank(), buildFontBank(),
            buildExplosionBank()};
}

int scaleOf(const std::string& option, const std::string& text) {
    std::string copy = text;
    std::string why = wholeNumber(1, MAX_SCALE)(copy);
    if (!why.empty()) throw UsageError{option + ": SCALE " + why};
    return std::stoi(text);
}

// An output must not be one of the art sources the program reads.
void refuseArtSource(const std::string& option, const std::string& path) {
    std::error_code ec;
    FileIdentity out = identify(path);
    for (const auto& e : std::filesystem::directory_iterator(artPath(""), ec))
        if (identify(e.path().string()) == out) {
            std::string what = option;
            what += " " + path + ": is the art source ";
            throw UsageError{what + e.path().string()};
        }
}

void writeDataSet(const std::filesystem::path& dir, const Palette6& pal) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw OutputError(dir.string() + ": " + ec.message());
    std::vector<BankArt> banks = allBanks(); // ship, enemy, tile, font, explosion
    std::vector<WholeFile> set;
    set.emplace_back((dir / "Kv.Pal").string()).write(longPaletteBytes(pal));
    for (const BankArt& bank : banks)
        set.emplace_back((dir / bank.fileName).string()).write(bankFileBytes(bank));
    WholeFile& icon = set.emplace_back((dir / "zarko.png").string());
    std::string why = writeIconPngTo(icon.stream(), iconPicture(banks[0], banks[2]), pal);
    if (!why.empty()) throw OutputError(icon.path() + ": " + why);
    for (WholeFile& f : set) f.finish();
    for (WholeFile& f : set) f.commit();
}

// The icon alone at size x size pixels, written whole.
void writeIcon(const std::string& sizeText, const std::string& path) {
    std::string copy = sizeText;
    std::string why = wholeNumber(ICON_SCENE, MAX_ICON_SIZE)(copy);
    int size = why.empty() ? std::stoi(sizeText) : 0;
    if (why.empty() && size % ICON_SCENE != 0) why = "'" + sizeText + "' is no multiple of 32";
    if (!why.empty()) throw UsageError{"--icon: SIZE " + why};
    refuseArtSource("--icon", path);
    std::vector<BankArt> banks = allBanks();
    WholeFile icon(path);
    why = writeIconPngTo(icon.stream(), iconPicture(banks[0], banks[2], size),
                         readPaletteArt(artPath("palette.txt")));
    if (!why.empty()) throw OutputError(icon.path() + ": " + why);
    icon.commit();
}

// The icon at the sizes of a Windows icon file, written whole.
void writeIco(const std::string& path) {
    refuseArtSource("--ico", path);
    std::vector<BankArt> banks = allBanks();
    WholeFile ico(path);
    std::vector<uint8_t> bytes =
        icoBytes(banks[0], banks[2], readPaletteArt(artPath("palette.txt")));
    ico.write(bytes.data(), bytes.size());
    ico.commit();
}

struct Modes {
    std::string outDir, ico, art;
    std::vector<std::string> preview, enlarge, icon;
};

int run(const Modes& m) {
    if (!m.art.empty()) {
        if (!std::filesystem::is_directory(m.art))
            throw UsageError{"--art: '" + m.art + "' is not a folder"};
        artFolder() = m.art;
    }
    int modes = !m.outDir.empty() + !m.preview.empty() + !m.enlarge.empty() + !m.icon.empty() +
                !m.ico.empty();
    if (modes != 1)
        throw UsageError{modes
                             ? "give one of OUTDIR, --preview, --enlarge, --icon and --ico"
                             : "nothing to do: give OUTDIR, --preview, --enlarge, --icon or --ico"};
    if (!m.icon.empty()) {
        writeIcon(m.icon[0], m.icon[1]);
        return 0;
    }
    if (!m.ico.empty()) {
        writeIco(m.ico);
        return 0;
    }
    if (!m.enlarge.empty()) {
        int scale = scaleOf("--enlarge", m.enlarge[2]);
        if (identify(m.enlarge[0]) == identify(m.enlarge[1]))
            throw UsageError{"--enlarge: OUT " + m.enlarge[1] + " is the input"};
        enlargePng(m.enlarge[0], m.enlarge[1], scale);
        return 0;
    }
    if (!m.preview.empty()) {
        int scale = m.preview.size() >= 2 ? scaleOf("--preview", m.preview[1]) : 3;
        std::string only = m.preview.size() == 3 ? m.preview[2] : "";
        std::vector<BankArt> banks = allBanks();
        bool known = only.empty();
        std::string names;
        for (const BankArt& b : banks) {
            known |= b.fileName == only;
            names += (names.empty() ? "" : ", ") + b.fileName;
        }
        if (!known) throw UsageError{"--preview: BANK '" + only + "' is not one of " + names};
        refuseArtSource("--preview", m.preview[0]);
        refuseArtSource("--preview", scenePathOf(m.preview[0]));
        if (identify(m.preview[0]) == identify(scenePathOf(m.preview[0])))
            throw UsageError{"--preview " + m.preview[0] + ": the scene's file would be the sheet"};
        writePreview(m.preview[0], banks, readPaletteArt(artPath("palette.txt")), scale, only);
        return 0;
    }
    for (const char* name : {"Kv.Pal", "ZarkoShp.Put", "ZarkEnem.Put", "ZarkLvl.Put",
                             "ZarkoFnt.Put", "ZarkoEX.Put", "zarko.png"})
        refuseArtSource("OUTDIR", (std::filesystem::path(m.outDir) / name).string());
    writeDataSet(m.outDir, readPaletteArt(artPath("palette.txt")));
    return 0;
}
} // namespace

// Only the set-up of the command line can throw before the try: CLI11 for an option declared
// twice, and running out of memory.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    CLI::App app("Writes the game's data files from the art sources (--art): the palette Kv.Pal, "
                 "the image files ZarkoShp.Put, ZarkEnem.Put, "
                 "ZarkLvl.Put, ZarkoFnt.Put, ZarkoEX.Put and the icon zarko.png. The set "
                 "replaces the old one whole, or nothing changes.",
                 PROG);
    Modes m;
    app.add_option("OUTDIR", m.outDir, "the data folder to write the set into")->type_name("");
    app.add_option("--preview", m.preview,
                   "instead: every bank's images on one sheet OUT, and a composed scene beside "
                   "it as OUT with -scene before the extension; SCALE 1 to 16 (default 3); "
                   "only BANK's images, given its file name")
        ->type_name("OUT [SCALE [BANK]]")
        ->expected(1, 3);
    app.add_option("--enlarge", m.enlarge,
                   "instead: the indexed PNG IN (a zarko-sim --png frame) SCALE (1 to 16) times "
                   "larger, as OUT")
        ->type_name("IN OUT SCALE")
        ->expected(3);
    app.add_option("--icon", m.icon,
                   "instead: the icon zarko.png drawn at SIZE x SIZE pixels (a multiple of 32, "
                   "up to 1024) as OUT")
        ->type_name("SIZE OUT")
        ->expected(2);
    app.add_option("--ico", m.ico,
                   "instead: the icon as a Windows icon file OUT, at 16, 32, 48 and 256 pixels")
        ->type_name("OUT");
    app.add_option("--art", m.art,
                   "the folder of the art sources, a source tree's art/ (default " + artFolder() +
                       ")")
        ->check(notEmpty())
        ->type_name("DIR");
    if (std::optional<int> end = parseCommandLine(app, PROG, argc, argv)) return *end;
    reportWriteFailuresAsErrors();
    // The writing takes a moment: a quit signal waits for it to end, whole or undone, and then
    // ends the program as it would have.
    holdQuitSignals();
    int rc = 1;
    try {
        rc = run(m);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\n", PROG, e.message.c_str());
        rc = 2;
    } catch (const ArtError& e) {
        std::fprintf(stderr, "%s: %s\n", PROG, e.message.c_str());
    } catch (const std::exception& e) { std::fprintf(stderr, "%s: %s\n", PROG, e.what()); }
    releaseQuitSignals();
    return rc;
}
