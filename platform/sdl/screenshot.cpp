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

// Creates path empty, failing if anything is there already: 0, or the errno of the refusal.
int claim(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    ::close(fd);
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
    for (int n = std::max(1, *next); n <= LAST_NUMBER; ++n) {
        std::string name = screenshotName(n, false);
        std::string plain = inFolder(folder, name);
        std::string big = inFolder(folder, screenshotName(n, true));
        if (int e = claim(plain)) {
            if (e == EEXIST) continue;
            return {false, "", plain + ": " + std::strerror(e)};
        }
        if (int e = claim(big)) {
            ::unlink(plain.c_str());
            if (e == EEXIST) continue;
            return {false, "", big + ": " + std::strerror(e)};
        }
        if (!write(plain, page, SCREEN_WIDTH, SCREEN_HEIGHT, palette6) ||
            !write(big, fourByThreeCopy(page).data(), SHOT_BIG_WIDTH, SHOT_BIG_HEIGHT, palette6)) {
            ::unlink(plain.c_str());
            ::unlink(big.c_str());
            return {false, "", plain + ": cannot write the picture"};
        }
        *next = n + 1;
        return {true, name, ""};
    }
    return {false, "", inFolder(folder, "zarko-*.png") + ": every number up to 9999 is taken"};
}
