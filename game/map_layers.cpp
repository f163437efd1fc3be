// map_layers.cpp -- drawing the three tile layers and creating the enemies of the entering column
#include "game/map_layers.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "display/image_bank.h"
#include "display/page.h"
#include "display/sprite.h"
#include "display/trimmed_image.h"
#include "game/actors.h"

namespace {
constexpr int SCENERY_COLUMNS = 145;

int16_t anchorY(long row) {
    return int16_t(16 * row);
}

// What `made` holds for the tile, made by make(image) at its first use.
template <class Made, class Make>
const Made& madeTile(MadeTiles<Made>& made, int16_t number, SpriteImage image, Make make) {
    if (made.byNumber.empty()) made.byNumber.resize(256);
    std::optional<Made>& m = made.byNumber[std::size_t(uint8_t(number))];
    if (!m) m = make(image);
    return *m;
}

// A tile as the kept list takes it: with its rows sorted where `sorted` is given, or cut down to
// its set pixels where `trimmed` is, and then left out when it has none.
void keepTile(KeptSceneryTiles& kept, PlacedTile p, TrimmedTiles* trimmed, SortedTiles* sorted) {
    SpriteImage tile = bankImage(tileBank, tileIndex, p.tile);
    SpriteExtent e = spriteExtent(tile);
    kept.apart = kept.apart && e.width <= 16 && e.height <= 16;
    if (trimmed) {
        const TrimmedImage& t = madeTile(*trimmed, p.tile, tile, trimImage);
        if (!t.bytes.empty()) kept.list.add(t.image(), int16_t(p.x + t.left), int16_t(p.y + t.top));
        return;
    }
    kept.list.add(tile, p.x, p.y, sorted ? &madeTile(*sorted, p.tile, tile, sortRows) : nullptr);
}

// Reads a far or near layer's tiles again when the layer is in another map column than when they
// were read, and otherwise moves them by the change of its fine offset. A bad cell or tile fails
// as it is read, before any tile is drawn, and the frame is never shown. The near layer repeats
// every 145 columns (`wraps`): a column past 144 comes round to the start.
void keepTiles(KeptSceneryTiles& kept, const SceneryMap& sceneryCells, int16_t layerColumn,
               int16_t fine, bool wraps, CellByte byte, TrimmedTiles* trimmed,
               SortedTiles* sorted) {
    if (kept.read && kept.column == layerColumn) {
        if (kept.fine != fine) kept.list.shift(kept.fine - fine);
        kept.fine = fine;
        return;
    }
    kept.read = false;
    kept.list.count = 0;
    kept.apart = true;
    forEachTile(
        sceneryCells, firstScreenColumn(layerColumn), fine,
        [&](int j) {
            long c = long(layerColumn) + j;
            return wraps && c > SceneryMap::hi1 ? c - SCENERY_COLUMNS : c;
        },
        byte, [&](PlacedTile p) { keepTile(kept, p, trimmed, sorted); });
    kept.read = true;
    kept.column = layerColumn;
    kept.fine = fine;
}

// Given `sorted`, the page has been filled with 0 since, and tiles that keep to their cells draw
// only their rows with a set pixel: the page shows the 0 the opaque mode would write elsewhere.
void drawFar(const SceneryMap& sceneryCells, const Level& levelState, KeptSceneryTiles& kept,
             SortedTiles* sorted) {
    keepTiles(kept, sceneryCells, levelState.farColumn, levelState.farFine, false, CellByte::Low,
              nullptr, sorted);
    if (sorted && kept.apart)
        drawSortedOnClear(page, kept.list.all(), kept.list.allSorted());
    else
        drawSpritesOpaque(page, kept.list.all());
}

// The main layer's tiles in the order forEachTile visits them, with their rows sorted where
// `sorted` is given. A tile without pixels draws nothing, and neither does one that ends left of
// the screen at fine offset 0, at any offset of its column: neither is listed.
void listMain(const MainLayerTiles& tiles, SortedTiles* sorted, TileList& list) {
    list.count = 0;
    for (int row = 0; row < MainLayerTiles::ROWS; ++row)
        for (uint32_t bits = tiles.present[row]; bits != 0; bits &= bits - 1) {
            int k = __builtin_ctz(bits);
            const SpriteImage image = tiles.image[row][k];
            const int left = 16 * (k + MainLayerTiles::FIRST_COLUMN);
            if (left + spriteExtent(image).width <= 0) continue;
            list.add(image, int16_t(left - tiles.fine), int16_t(16 * row),
                     sorted ? &madeTile(*sorted, tiles.number[row][k], image, sortRows) : nullptr);
        }
}

// Whether a tile is 16 pixels wide and wholly in its bank, and so may join a run.
bool joins(SpriteImage image, SpriteExtent e) {
    return e.width == 16 && e.height > 0 && std::size_t(4 + 16 * e.height) <= image.size;
}

// The main layer's list with each run of tiles that join drawn as one image, made into `images`.
// The transparent mode draws the run's image as its tiles in turn: they lie side by side, and
// nothing is drawn between them.
void joinRuns(const TileList& list, TileList& joined, std::vector<std::vector<uint8_t>>& images) {
    constexpr std::size_t MOST_JOINED = 4; // 64 pixels: one step of the wide path
    joined.count = 0;
    images.clear();
    for (std::size_t i = 0, end; i < list.count; i = end) {
        const PlacedSprite& first = list.tiles[i];
        const SpriteExtent e = spriteExtent(first.image);
        end = i + 1;
        for (const bool firstJoins = joins(first.image, e);
             firstJoins && end < list.count && end - i < MOST_JOINED; ++end) {
            const PlacedSprite& next = list.tiles[end];
            const SpriteExtent n = spriteExtent(next.image);
            if (next.y != first.y || next.x != first.x + 16 * int(end - i) ||
                !joins(next.image, n) || n.height != e.height)
                break;
        }
        if (end == i + 1) {
            joined.add(first.image, first.x, first.y);
            continue;
        }
        const int width = 16 * int(end - i);
        std::vector<uint8_t> run = {uint8_t(width * 8), uint8_t(width * 8 >> 8), uint8_t(e.height),
                                    uint8_t(e.height >> 8)};
        run.resize(4 + std::size_t(width) * std::size_t(e.height));
        for (std::size_t t = i; t < end; ++t)
            for (int row = 0; row < e.height; ++row)
                std::memcpy(&run[4 + std::size_t(row * width) + 16 * (t - i)],
                            list.tiles[t].image.bytes + 4 + 16 * row, 16);
        images.push_back(std::move(run)); // the bytes stay where they are when `images` grows
        joined.add({images.back().data(), images.back().size()}, first.x, first.y);
    }
}

void drawNear(const SceneryMap& sceneryCells, const Level& levelState, KeptSceneryTiles& kept,
              TrimmedTiles* trimmed) {
    keepTiles(kept, sceneryCells, levelState.nearColumn, levelState.nearFine, true, CellByte::High,
              trimmed, nullptr);
    drawSpritesTranslucent(page, kept.list.all());
}

// The lowest slot whose active is not -1, or -1 when all 51 are in use.
long freeActorSlot(const ActorTable& actors) {
    for (long i = ActorTable::lo; i <= ActorTable::hi; ++i)
        if (actors[i].active != -1) return i;
    return -1;
}
} // namespace

MainLayerTiles::MainLayerTiles(const LevelMap& levelCells, const Level& levelState,
                               const ImageTable& tileData, const ImageTable& tileStarts)
    : fine(levelState.mainFine) {
    forEachMainTile(levelCells, levelState, [&](PlacedTile p) {
        SpriteImage tile = bankImage(tileData, tileStarts, p.tile);
        SpriteExtent e = spriteExtent(tile);
        if (e.width <= 0 || e.height <= 0) return;
        image[p.row][p.column - FIRST_COLUMN] = tile;
        number[p.row][p.column - FIRST_COLUMN] = uint8_t(p.tile);
        present[p.row] |= uint32_t(1) << (p.column - FIRST_COLUMN);
        widest = std::max(widest, e.width);
        tallest = std::max(tallest, e.height);
    });
}

const MainLayerTiles& keepMainTiles(KeptMainTiles& kept, const LevelMap& levelCells,
                                    const Level& levelState) {
    if (kept.tiles && kept.column == levelState.mainColumn) {
        kept.tiles->fine = levelState.mainFine;
    } else {
        kept.listed = false;
        kept.tiles.emplace(levelCells, levelState, tileBank, tileIndex);
        kept.column = levelState.mainColumn;
    }
    return *kept.tiles;
}

void TileList::shift(int dx) {
    for (std::size_t i = 0; i < count; ++i) tiles[i].x = int16_t(tiles[i].x + dx);
}

void drawMapLayers(const LevelMap& levelCells, const SceneryMap& sceneryCells,
                   const Level& levelState, int16_t front) {
    KeptSceneryTiles fresh;
    if (front == -1) {
        drawNear(sceneryCells, levelState, fresh, nullptr);
        return;
    }
    drawFar(sceneryCells, levelState, fresh, nullptr);
    TileList list;
    listMain(MainLayerTiles(levelCells, levelState, tileBank, tileIndex), nullptr, list);
    drawSpritesTransparent(page, list.all());
}

void drawBackLayers(const SceneryMap& sceneryCells, const Level& levelState,
                    KeptMainTiles& mainTiles, KeptSceneryTiles& farTiles, SortedTiles& sorted) {
    SortedTiles* rows = DRAWING_SHORTCUTS ? &sorted : nullptr;
    drawFar(sceneryCells, levelState, farTiles, rows);
    const MainLayerTiles& tiles = *mainTiles.tiles;
    if (!mainTiles.listed) {
        listMain(tiles, rows, mainTiles.list);
        if (rows) joinRuns(mainTiles.list, mainTiles.joined, mainTiles.joinedImages);
        mainTiles.listed = true;
        mainTiles.listFine = tiles.fine;
    }
    if (mainTiles.listFine != tiles.fine) {
        mainTiles.list.shift(mainTiles.listFine - tiles.fine);
        mainTiles.joined.shift(mainTiles.listFine - tiles.fine);
    }
    mainTiles.listFine = tiles.fine;
    if (!rows)
        drawSpritesTransparent(page, mainTiles.list.all());
    else if (sortedRowsPay())
        drawSortedTransparent(page, mainTiles.list.all(), mainTiles.list.allSorted());
    else
        drawSpritesTransparent(page, mainTiles.joined.all());
}

void drawNearLayer(const SceneryMap& sceneryCells, const Level& levelState,
                   KeptSceneryTiles& nearTiles, TrimmedTiles& trimmed) {
    drawNear(sceneryCells, levelState, nearTiles, DRAWING_SHORTCUTS ? &trimmed : nullptr);
}

// With the table full a code stays in the map and is tried again on the next call while its
// column is still the entering one; after that it is never looked at again.
void spawnFromMap(ActorTable& actorTable, LevelMap& levelCells, const Level& levelState) {
    long c = levelState.mainColumn + LAST_SCREEN_COLUMN;
    for (long row = 0; row <= 10; ++row) {
        int16_t kind = highByte(levelCells(c, row));
        if (kind == 0) continue;
        long slot = freeActorSlot(actorTable);
        if (slot < 0) continue;
        Actor copy = actorTable[slot];
        makeActor(SCREEN_WIDTH, anchorY(row), kind, copy);
        actorTable[slot] = copy;
        setCellHigh(levelCells(c, row), 0);
    }
}
