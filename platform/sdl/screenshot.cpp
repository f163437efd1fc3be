// screenshot.cpp -- naming, claiming and writing the two screenshot files
#include "platform/sdl/screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {
constexpr int LAST_NUMBER = 9999;

std::string inFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A hidden empty file in folder for a picture to be written into: 0, or the errno.
int makeTemporary(const std::string& folder, std::string& temp) {
    temp = inFolder(folder, ".zarko-shot-XXXXXX");
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

// Moves a finished picture to its name unless something is there: 0, or the errno (EEXIST for
// a name taken). A file system that cannot rename without replacing may still take a link.
int placeIfFree(const std::string& temp, const std::string& path) {
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
    if (::link(temp.c_str(), path.c_str()) != 0) return errno;
    ::unlink(temp.c_str());
    return 0;
}
} // namespace

std::string screenshotName(int number, bool fourByThree) {
    char name[32];
    std::snprintf(name, sizeof name, fourByThree ? "zarko-%04d-4x3.png" : "zarko-%04d.png", number);
    return name;
}

std::vector<uint8_t> fourByThreeCopy(const uint8_t* page) {
    std::vector<uint8_t> big(size_t(SHOT_BIG_WIDTH) * SHOT_BIG_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        uint8_t* row = &big[size_t(y) * SHOT_SCALE_Y * SHOT_BIG_WIDTH];
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            std::fill_n(row + x * SHOT_SCALE_X, SHOT_SCALE_X, page[y * SCREEN_WIDTH + x]);
        for (int k = 1; k < SHOT_SCALE_Y; ++k)
            std::copy_n(row, SHOT_BIG_WIDTH, row + size_t(k) * SHOT_BIG_WIDTH);
    }
    return big;
}

ScreenshotResult saveScreenshot(const std::string& folder, const uint8_t* page,
                                const std::array<uint8_t, 768>& palette6, IndexedPngWriter write,
                                int* next) {
    if (!write) return {false, "", "no PNG writer"};
    int first = std::max(1, *next);
    std::string firstName = inFolder(folder, screenshotName(first, false));
    std::string plainTemp, bigTemp;
    if (int e = makeTemporary(folder, plainTemp))
        return {false, "", firstName + ": " + std::strerror(e)};
    if (int e = makeTemporary(folder, bigTemp)) {
        ::unlink(plainTemp.c_str());
        return {false, "", firstName + ": " + std::strerror(e)};
    }
    auto dropBoth = [&] {
        ::unlink(plainTemp.c_str());
        ::unlink(bigTemp.c_str());
    };
    // Both pictures are complete before either gets its name, so no half-written one ever shows.
    if (!write(plainTemp, page, SCREEN_WIDTH, SCREEN_HEIGHT, palette6) ||
        !write(bigTemp, fourByThreeCopy(page).data(), SHOT_BIG_WIDTH, SHOT_BIG_HEIGHT, palette6)) {
        dropBoth();
        return {false, "", firstName + ": cannot write the picture"};
    }
    for (int n = first; n <= LAST_NUMBER; ++n) {
        std::string name = screenshotName(n, false);
        std::string plain = inFolder(folder, name);
        std::string big = inFolder(folder, screenshotName(n, true));
        if (int e = placeIfFree(plainTemp, plain)) {
            if (e == EEXIST) continue;
            dropBoth();
            return {false, "", plain + ": " + std::strerror(e)};
        }
        if (int e = placeIfFree(bigTemp, big)) {
            std::rename(plain.c_str(), plainTemp.c_str()); // the pair goes on together
            if (e == EEXIST) continue;
            dropBoth();
            return {false, "", big + ": " + std::strerror(e)};
        }
        *next = n + 1;
        return {true, name, ""};
    }
    dropBoth();
    return {false, "", inFolder(folder, "zarko-*.png") + ": every number up to 9999 is taken"};
}
