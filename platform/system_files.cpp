// system_files.cpp -- the file table's system side on POSIX descriptors
#include "platform/system_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/error.h"

namespace {
// Opens, measures, reads and writes files by descriptor, and turns the system's errno into a
// run-time error that carries the file's name. Transfers pass their own offset to pread and
// pwrite, so the descriptor's file position plays no part and reads and writes may come in any
// order between open and close. No state is kept here beyond the descriptor the caller holds.
[[noreturn]] void raiseFromErrno(int err, const std::string& name) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        raiseError(ERR_PATH_NOT_FOUND, name);
    case EACCES:
    case EPERM:
    case EROFS:
        raiseError(ERR_PERMISSION_DENIED, name);
    case EISDIR:
        raiseError(ERR_PATH_FILE_ACCESS, name);
    case ENAMETOOLONG:
    case EINVAL:
        raiseError(ERR_BAD_FILE_NAME, name);
    case EMFILE:
    case ENFILE:
        raiseError(ERR_TOO_MANY_FILES, name);
    case ENOSPC:
    case EDQUOT:
        raiseError(ERR_DISK_FULL, name);
    default:
        raiseError(ERR_DEVICE_IO, name);
    }
}

bool refused(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}
} // namespace

SystemFile openSystemFile(const std::string& name) {
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Only a refusal moves on to a narrower mode; a missing folder or a full disk keeps its errno
    // for the raise below. The read-only try drops O_CREAT, so it can open only what already
    // exists.
    if (fd < 0 && refused(errno)) fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && refused(errno)) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raiseFromErrno(errno, name);
    struct stat st {};
    // A read-only open succeeds on a folder, so the last try above can hand one back. It is closed
    // before the raise, or the descriptor would leak.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        raiseError(ERR_PATH_FILE_ACCESS, name);
    }
    return fd;
}

void closeSystemFile(SystemFile f) {
    ::close(int(f));
}

int64_t systemFileLength(SystemFile f, const std::string& name) {
    struct stat st {};
    if (::fstat(int(f), &st) != 0) raiseFromErrno(errno, name);
    return int64_t(st.st_size);
}

std::size_t readSystemFile(SystemFile f, int64_t offset, uint8_t* out, std::size_t n,
                           const std::string& name) {
    for (;;) {
        ssize_t r = ::pread(int(f), out, n, off_t(offset));
        if (r >= 0) return std::size_t(r);
        // A signal arrived before any byte moved, so the same read is simply issued again.
        if (errno == EINTR) continue;
        if (errno == EBADF) raiseError(ERR_PATH_FILE_ACCESS, name); // opened write-only
        raiseFromErrno(errno, name);
    }
}

std::size_t writeSystemFile(SystemFile f, int64_t offset, const uint8_t* data, std::size_t n,
                            const std::string& name) {
    for (;;) {
        ssize_t w = ::pwrite(int(f), data, n, off_t(offset));
        // May be less than n, and the caller has to go on from offset plus the count.
        if (w >= 0) return std::size_t(w);
        if (errno == EINTR) continue;
        if (errno == EBADF) raiseError(ERR_PERMISSION_DENIED, name); // opened read-only
        raiseFromErrno(errno, name);
    }
}

bool regularFileExists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
