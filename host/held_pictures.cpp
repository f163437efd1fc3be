// held_pictures.cpp -- a screenshot's pictures in flock-held temporaries, named with a rename
// that never replaces
#include "host/held_pictures.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/held_temporary.h"

HeldPictures::~HeldPictures() {
    for (int i = 0; i < COUNT; ++i) {
        if (!temps_[i].empty()) unlinkat(folder_, temps_[i].c_str(), 0);
        if (locks_[i] >= 0) ::close(locks_[i]);
    }
    if (folder_ >= 0) ::close(folder_);
}

std::string HeldPictures::openFolder(const std::string& folder) {
    folder_ = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folder_ < 0 ? std::strerror(errno) : "";
}

// The lock stays with its own descriptor until the picture has its name or is dropped.
std::string HeldPictures::write(int which, const std::string& name, const uint8_t* pixels,
                                int width, int height, const std::array<uint8_t, 768>& palette6,
                                IndexedPngWriter writer) {
    std::string& temp = temps_[which];
    int fd = createHeldTemporary(folder_, name, 0666, temp);
    if (fd < 0) {
        temp.clear();
        return std::strerror(errno);
    }
    locks_[which] = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::FILE* f = locks_[which] >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        int err = errno;
        ::close(fd);
        return std::strerror(err);
    }
    std::string why = writer(f, pixels, width, height, palette6);
    errno = 0;
    if (why.empty() && (std::fflush(f) != 0 || fsync(fileno(f)) != 0))
        why = std::strerror(errno ? errno : EIO);
    if (std::fclose(f) != 0 && why.empty()) why = std::strerror(errno);
    return why;
}

// A file system (or C library) that cannot rename without replacing may still take a link.
int HeldPictures::place(int which, const std::string& name) {
    std::string& temp = temps_[which];
#ifdef RENAME_NOREPLACE
    if (renameat2(folder_, temp.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
#endif
    if (linkat(folder_, temp.c_str(), folder_, name.c_str(), 0) != 0) return errno;
    unlinkat(folder_, temp.c_str(), 0);
    return 0;
}

void HeldPictures::unplace(int which, const std::string& name) {
    renameat(folder_, name.c_str(), folder_, temps_[which].c_str());
}

void HeldPictures::keepNames() {
    for (std::string& temp : temps_) temp.clear();
}
