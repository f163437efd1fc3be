// system_files_win32.cpp -- the file table's system side on Windows handles
//
// Names are UTF-8: the programs' manifest makes it the code page of the -A functions.
#include "platform/system_files.h"

#include <windows.h>

#include "runtime/error.h"

namespace {
// Does the file table's work through Windows handles, with the last-error code sorted into the
// same run-time errors as on POSIX. An open tries read-write, then write-only, then read-only, and
// the handle travels to the other calls as a plain integer. Each transfer names its own position
// in an OVERLAPPED, so reads and writes need no seek before them. GetLastError has to be read
// straight after the call that failed, before another system call can replace it.
[[noreturn]] void raiseFromLastError(const std::string& name) {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        raiseError(ERR_PATH_NOT_FOUND, name);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        raiseError(ERR_PERMISSION_DENIED, name);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        raiseError(ERR_BAD_FILE_NAME, name);
    case ERROR_TOO_MANY_OPEN_FILES:
        raiseError(ERR_TOO_MANY_FILES, name);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        raiseError(ERR_DISK_FULL, name);
    default:
        raiseError(ERR_DEVICE_IO, name);
    }
}

HANDLE handleOf(SystemFile f) {
    return reinterpret_cast<HANDLE>(f);
}

// Others may read, write, rename and delete the file while it is open, as on POSIX.
HANDLE openWith(const std::string& name, DWORD access, DWORD disposition) {
    return CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// One transfer of at most a DWORD's worth; the caller loops for the rest.
DWORD chunk(std::size_t n) {
    // The count is a 32-bit DWORD, so a plain cast of exactly 4 GiB would ask for 0 bytes. With
    // the cap, a request for 3 GiB moves at most 1 GiB in one call.
    return n > 0x40000000 ? DWORD(0x40000000) : DWORD(n);
}

OVERLAPPED at(int64_t offset) {
    // The 64-bit offset is split into two halves: 0x100000010 becomes Offset 0x10 and OffsetHigh
    // 1. The zeroed rest leaves hEvent null.
    OVERLAPPED o{};
    o.Offset = DWORD(uint64_t(offset));
    o.OffsetHigh = DWORD(uint64_t(offset) >> 32);
    return o;
}
} // namespace

SystemFile openSystemFile(const std::string& name) {
    DWORD attributes = GetFileAttributesA(name.c_str());
    // CreateFileA refuses a folder with ERROR_ACCESS_DENIED, which would end as a permission
    // error, so folders are picked out first. A name that does not exist yet has no attributes and
    // passes on to be created.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        raiseError(ERR_PATH_FILE_ACCESS, name);
    HANDLE h = openWith(name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        h = openWith(name, GENERIC_WRITE, OPEN_ALWAYS);
    // Still the error of the latest attempt: if write-only failed for another reason, this is
    // skipped and that reason is raised. OPEN_EXISTING because a handle without write access is of
    // use only for a file already there.
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        h = openWith(name, GENERIC_READ, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) raiseFromLastError(name);
    return reinterpret_cast<SystemFile>(h);
}

void closeSystemFile(SystemFile f) {
    CloseHandle(handleOf(f));
}

int64_t systemFileLength(SystemFile f, const std::string& name) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handleOf(f), &size)) raiseFromLastError(name);
    return int64_t(size.QuadPart);
}

std::size_t readSystemFile(SystemFile f, int64_t offset, uint8_t* out, std::size_t n,
                           const std::string& name) {
    OVERLAPPED o = at(offset);
    DWORD got = 0;
    if (ReadFile(handleOf(f), out, chunk(n), &got, &o)) return got;
    switch (GetLastError()) {
    // Given an OVERLAPPED, a read starting at or past the end fails with this code instead of
    // succeeding with 0 bytes, so it is turned back into the 0 that means end of file.
    case ERROR_HANDLE_EOF:
        return 0;
    case ERROR_ACCESS_DENIED: // opened write-only
        raiseError(ERR_PATH_FILE_ACCESS, name);
    default:
        raiseFromLastError(name);
    }
}

std::size_t writeSystemFile(SystemFile f, int64_t offset, const uint8_t* data, std::size_t n,
                            const std::string& name) {
    OVERLAPPED o = at(offset);
    DWORD put = 0;
    if (WriteFile(handleOf(f), data, chunk(n), &put, &o)) return put;
    if (GetLastError() == ERROR_ACCESS_DENIED) raiseError(ERR_PERMISSION_DENIED, name); // read-only
    raiseFromLastError(name);
}

bool regularFileExists(const std::string& name) {
    DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}
