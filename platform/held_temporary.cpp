// held_temporary.cpp -- making, locking with flock and sweeping ".NAME.zarko-PID-N" temporaries
#include "platform/held_temporary.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// Whether name in folder is still the file open as fd: a sweeper may have removed it between
// its making and its locking.
bool stillNamed(int folder, const std::string& name, int fd) {
    struct stat byName {
    }, open{};
    return fstatat(folder, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(fd, &open) == 0 && byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

// Takes the lock of a temporary just made; false (the descriptor closed) when it went away.
bool lockedAsMade(int folder, const std::string& name, int fd) {
    if (flock(fd, LOCK_EX) == 0 && stillNamed(folder, name, fd)) return true;
    ::close(fd);
    return false;
}

// Removes the regular files in an unheld temporary folder, and the folder when that empties
// it; anything else in it keeps the folder.
void removeHeldFolder(int parent, const std::string& name, int fd) {
    int listFd = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* list = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!list) {
        if (listFd >= 0) ::close(listFd);
        return;
    }
    while (dirent* e = readdir(list)) {
        std::string entry = e->d_name;
        struct stat st {};
        if (entry == "." || entry == "..") continue;
        if (fstatat(fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(fd, entry.c_str(), 0);
    }
    closedir(list);
    unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

void removeIfUnheld(int folder, const std::string& name) {
    int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    bool kind = fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
    if (kind && flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(folder, name, fd)) {
        if (S_ISREG(st.st_mode))
            unlinkat(folder, name.c_str(), 0);
        else
            removeHeldFolder(folder, name, fd);
    }
    ::close(fd);
}

// The folders looked through so far, by device and inode.
std::mutex sweptLock;
std::set<std::pair<dev_t, ino_t>> swept;
} // namespace

int createHeldTemporary(int folder, const std::string& name, int mode, std::string& temp) {
    removeStaleTemporaries(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temporaryNameFor(name);
        int fd = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0 || lockedAsMade(folder, temp, fd)) return fd;
    }
    errno = EEXIST;
    return -1;
}

int createHeldTemporaryFolder(int folder, const std::string& name, std::string& temp) {
    removeStaleTemporaries(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temporaryNameFor(name);
        if (mkdirat(folder, temp.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        int fd = openat(folder, temp.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            int err = errno;
            unlinkat(folder, temp.c_str(), AT_REMOVEDIR);
            errno = err;
            return -1;
        }
        if (lockedAsMade(folder, temp, fd)) return fd;
    }
    errno = EEXIST;
    return -1;
}

void removeStaleTemporaries(int folder) {
    int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        ::close(fd);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(sweptLock);
        if (!swept.insert({st.st_dev, st.st_ino}).second) {
            ::close(fd);
            return;
        }
    }
    DIR* list = fdopendir(fd);
    if (!list) {
        ::close(fd);
        return;
    }
    while (dirent* e = readdir(list))
        if (isTemporaryName(e->d_name)) removeIfUnheld(dirfd(list), e->d_name);
    closedir(list);
}
