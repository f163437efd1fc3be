// screenshot.cpp -- naming, claiming and writing the two screenshot files
#include "host/screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/held_temporary.h"
#include "platform/platform.h"

namespace {
constexpr int LAST_NUMBER = 9999;

std::string inFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A picture written whole into a held temporary for name in folder: "" or why not. The lock
// stays with the returned descriptor until the picture has its name or is dropped.
std::string writeHeld(int folder, const std::string& name, const uint8_t* pixels, int width,
                      int height, const std::array<uint8_t, 768>& palette6, IndexedPngWriter write,
                      std::string& temp, int& lock) {
    int fd = createHeldTemporary(folder, name, 0666, temp);
    if (fd < 0) {
        temp.clear();
        return std::strerror(errno);
    }
    lock = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::FILE* f = lock >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        int err = errno;
        ::close(fd);
        return std::strerror(err);
    }
    std::string why = write(f, pixels, width, height, palette6);
    errno = 0;
    if (why.empty() && (std::fflush(f) != 0 || fsync(fileno(f)) != 0))
        why = std::strerror(errno ? errno : EIO);
    if (std::fclose(f) != 0 && why.empty()) why = std::strerror(errno);
    return why;
}

// Moves a finished picture to its name unless something is there: 0, or the errno (EEXIST for
// a name taken). A file system (or C library) that cannot rename without replacing may still
// take a link.
int placeIfFree(int folder, const std::string& temp, const std::string& name) {
#ifdef RENAME_NOREPLACE
    if (renameat2(folder, temp.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
#endif
    if (linkat(folder, temp.c_str(), folder, name.c_str(), 0) != 0) return errno;
    unlinkat(folder, temp.c_str(), 0);
    return 0;
}

// The two pictures of a screenshot on their way to their names.
struct HeldPair {
    int folder = -1;
    std::string temps[2];
    int locks[2] = {-1, -1};
    ~HeldPair() {
        for (int i = 0; i < 2; ++i) {
            if (!temps[i].empty()) unlinkat(folder, temps[i].c_str(), 0);
            if (locks[i] >= 0) ::close(locks[i]);
        }
        if (folder >= 0) ::close(folder);
    }
};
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
    HeldPair held;
    held.folder = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held.folder < 0) return {false, "", firstName + ": " + std::strerror(errno)};
    // Both pictures are complete before either gets its name, so no half-written one ever shows.
    std::string why = writeHeld(held.folder, screenshotName(first, false), page, SCREEN_WIDTH,
                                SCREEN_HEIGHT, palette6, write, held.temps[0], held.locks[0]);
    if (why.empty())
        why = writeHeld(held.folder, screenshotName(first, true), fourByThreeCopy(page).data(),
                        SHOT_BIG_WIDTH, SHOT_BIG_HEIGHT, palette6, write, held.temps[1],
                        held.locks[1]);
    if (!why.empty()) return {false, "", firstName + ": " + why};
    for (int n = first; n <= LAST_NUMBER; ++n) {
        std::string name = screenshotName(n, false), bigName = screenshotName(n, true);
        if (int e = placeIfFree(held.folder, held.temps[0], name)) {
            if (e == EEXIST) continue;
            return {false, "", inFolder(folder, name) + ": " + std::strerror(e)};
        }
        if (int e = placeIfFree(held.folder, held.temps[1], bigName)) {
            // the pair goes on together
            renameat(held.folder, name.c_str(), held.folder, held.temps[0].c_str());
            if (e == EEXIST) continue;
            return {false, "", inFolder(folder, bigName) + ": " + std::strerror(e)};
        }
        held.temps[0].clear();
        held.temps[1].clear();
        *next = n + 1;
        return {true, name, ""};
    }
    return {false, "", inFolder(folder, "zarko-*.png") + ": every number up to 9999 is taken"};
}
