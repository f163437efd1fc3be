// input_file_win32.cpp -- a disk file opened for reading; devices, pipes and folders refused
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "output/input_file.h"
#include "platform/windows_errors.h"

// Turns a path into a stdio stream in layers: Windows handle, C descriptor, stream. Folders are
// refused by their attributes, devices and pipes by the handle's type. Each layer takes over the
// one below, so a failure closes only the topmost one made so far.
std::FILE* openInputFile(const std::string& path, std::string& error) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would
    // pass for a folder; instead CreateFileA fails on it and supplies the reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = path + ": not a regular file";
        return nullptr;
    }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = path + ": " + std::strerror(errnoOfLastError());
        return nullptr;
    }
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        error = path + ": not a regular file";
        return nullptr;
    }
    // From here the descriptor owns the handle: _close releases both, and CloseHandle must not be
    // called as well.
    int fd = _open_osfhandle(intptr_t(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        error = path + ": " + std::strerror(EMFILE);
        return nullptr;
    }
    std::FILE* in = _fdopen(fd, "rb");
    if (!in) {
        error = path + ": " + std::strerror(errno);
        _close(fd);
    }
    return in;
}

std::FILE* standardInput() {
    _setmode(_fileno(stdin), _O_BINARY);
    return stdin;
}
