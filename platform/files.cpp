// files.cpp -- the file table on POSIX files
#include "platform/files.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/error.h"

namespace {
struct OpenFile {
    int fd = -1;
    std::string name;
};
std::array<OpenFile, MAX_FILE_NUMBER + 1> table; // entry 0 unused

OpenFile& entry(int16_t number) {
    if (number < 1 || number > MAX_FILE_NUMBER || table[std::size_t(number)].fd < 0)
        raiseError(ERR_BAD_FILE_NUMBER, "#" + std::to_string(number));
    return table[std::size_t(number)];
}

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
} // namespace

int16_t freeFileNumber() {
    for (int16_t n = 1; n <= MAX_FILE_NUMBER; ++n)
        if (table[std::size_t(n)].fd < 0) return n;
    raiseError(ERR_TOO_MANY_FILES);
}

bool fileIsOpen(int16_t number) {
    return number >= 1 && number <= MAX_FILE_NUMBER && table[std::size_t(number)].fd >= 0;
}

void openFile(int16_t number, const std::string& name) {
    if (number < 1 || number > MAX_FILE_NUMBER) raiseError(ERR_BAD_FILE_NUMBER, name);
    if (table[std::size_t(number)].fd >= 0) raiseError(ERR_FILE_ALREADY_OPEN, name);
    if (name.empty() || name.find('\0') != std::string::npos) raiseError(ERR_BAD_FILE_NAME, name);
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raiseFromErrno(errno, name);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        raiseError(ERR_PATH_FILE_ACCESS, name);
    }
    table[std::size_t(number)] = {fd, name};
}

void closeFile(int16_t number) {
    OpenFile& f = entry(number);
    ::close(f.fd);
    f = {};
}

void closeAllFiles() {
    for (auto& f : table)
        if (f.fd >= 0) {
            ::close(f.fd);
            f = {};
        }
}

int64_t fileLength(int16_t number) {
    OpenFile& f = entry(number);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) raiseFromErrno(errno, f.name);
    return int64_t(st.st_size);
}

std::size_t readFileBytes(int16_t number, int64_t offset, uint8_t* out, std::size_t n) {
    OpenFile& f = entry(number);
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(f.fd, out + got, n - got, off_t(offset + int64_t(got)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno == EBADF) raiseError(ERR_PATH_FILE_ACCESS, f.name); // opened write-only
        if (r < 0) raiseFromErrno(errno, f.name);
        if (r == 0) break;
        got += std::size_t(r);
    }
    return got;
}

void writeFileBytes(int16_t number, int64_t offset, const uint8_t* data, std::size_t n) {
    OpenFile& f = entry(number);
    std::size_t put = 0;
    while (put < n) {
        ssize_t w = ::pwrite(f.fd, data + put, n - put, off_t(offset + int64_t(put)));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EBADF) raiseError(ERR_PERMISSION_DENIED, f.name); // opened read-only
        if (w < 0) raiseFromErrno(errno, f.name);
        put += std::size_t(w);
    }
}

bool fileExists(const std::string& name) {
    struct stat st {};
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
