// whole_file_win32.cpp -- a temporary file beside the destination, flushed with FlushFileBuffers
// and moved into place with MoveFileEx when complete
//
// Names are UTF-8 (the programs' manifest makes it the -A functions' code page). A folder is
// known by its absolute path, so a later change of the current folder does not move the
// outputs. The temporary is held (held_temporary_win32.h) until it has its name or is gone.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "output/file_identity.h"
#include "output/whole_file.h"
#include "platform/held_temporary_win32.h"
#include "platform/windows_errors.h"

namespace {
std::string joined(const std::string& folder, const std::string& name) {
    bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    return separated ? folder + name : folder + "\\" + name;
}

// The absolute path of a folder that exists; OutputError naming shownAs otherwise.
std::string absoluteFolder(const std::string& folder, const std::string& shownAs) {
    DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) raiseOutputError(shownAs, errnoOfLastError());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) raiseOutputError(shownAs, ENOTDIR);
    char buffer[MAX_PATH * 4];
    DWORD n = GetFullPathNameA(folder.c_str(), sizeof buffer, buffer, nullptr);
    if (n == 0 || n >= sizeof buffer) raiseOutputError(shownAs, ENAMETOOLONG);
    return std::string(buffer, n);
}

std::FILE* streamOf(HANDLE h, const std::string& path) {
    int fd = _open_osfhandle(intptr_t(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        raiseOutputError(path, EMFILE);
    }
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) {
        int err = errno;
        _close(fd);
        raiseOutputError(path, err);
    }
    return f;
}

// A device (NUL, CON) or a pipe, written in place; INVALID_HANDLE_VALUE for a disk file.
HANDLE openIfStream(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return h;
    if (GetFileType(h) != FILE_TYPE_DISK) return h;
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
}
} // namespace

OutputFolder::OutputFolder(std::string path, const std::string& temporariesName)
    : path_(std::move(path)) {
    folderPath_ = absoluteFolder(path_, path_);
    intptr_t h = createHeldTemporaryFolder(folderPath_, temporariesName, temporariesName_);
    if (h == -1) raiseOutputError(path_, errnoOfLastError());
    temporaries_ = _open_osfhandle(h, _O_RDONLY);
    if (temporaries_ < 0) {
        CloseHandle(reinterpret_cast<HANDLE>(h));
        RemoveDirectoryA(joined(folderPath_, temporariesName_).c_str());
        raiseOutputError(path_, EMFILE);
    }
}

// The hold goes first: a folder still open without delete sharing cannot be removed.
OutputFolder::~OutputFolder() {
    _close(temporaries_);
    RemoveDirectoryA(joined(folderPath_, temporariesName_).c_str());
}

// Every finish flushed its own file: Windows flushes a whole volume only for administrators.
void OutputFolder::sync(const std::string&) const {}

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) throw OutputError("an output file needs a name");
    name_ = nameOf(path_);
    if (name_.empty() || name_ == "." || name_ == "..") raiseOutputError(path_, EISDIR);
    folderPath_ = temporariesPath_ = absoluteFolder(folderOf(path_), path_);
    open();
}

// The files of an OutputFolder are held by its temporary folder, not one by one.
WholeFile::WholeFile(const OutputFolder& folder, std::string name, std::string shownAs)
    : path_(std::move(shownAs)), ownsFolder_(false), name_(std::move(name)),
      folderPath_(folder.folderPath_),
      temporariesPath_(joined(folder.folderPath_, folder.temporariesName_)) {
    temp_ = name_;
    HANDLE h = CreateFileA(joined(temporariesPath_, temp_).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        int err = errnoOfLastError();
        temp_.clear();
        raiseOutputError(path_, err);
    }
    try {
        stream_ = streamOf(h, path_);
    } catch (...) {
        discard();
        throw;
    }
}

void WholeFile::open() {
    std::string destination = joined(folderPath_, name_);
    DWORD attributes = GetFileAttributesA(destination.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        raiseOutputError(path_, EISDIR);
    if (HANDLE h = openIfStream(destination); h != INVALID_HANDLE_VALUE) {
        stream_ = streamOf(h, path_);
        return;
    }
    intptr_t made = createHeldTemporary(temporariesPath_, name_, temp_);
    if (made == -1) {
        int err = errnoOfLastError();
        temp_.clear();
        raiseOutputError(path_, err);
    }
    // The stream takes the handle; a duplicate keeps the hold once the stream is closed.
    HANDLE h = reinterpret_cast<HANDLE>(made), hold = nullptr;
    try {
        if (!DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &hold, 0, FALSE,
                             DUPLICATE_SAME_ACCESS)) {
            int err = errnoOfLastError();
            removeHeld(made);
            CloseHandle(h);
            temp_.clear();
            raiseOutputError(path_, err);
        }
        lock_ = _open_osfhandle(intptr_t(hold), 0);
        if (lock_ < 0) {
            CloseHandle(hold);
            removeHeld(made);
            CloseHandle(h);
            temp_.clear();
            raiseOutputError(path_, EMFILE);
        }
        stream_ = streamOf(h, path_);
    } catch (...) {
        discard();
        throw;
    }
}

WholeFile::WholeFile(WholeFile&& other) noexcept
    : path_(std::move(other.path_)), ownsFolder_(other.ownsFolder_), lock_(other.lock_),
      name_(std::move(other.name_)), temp_(std::move(other.temp_)),
      folderPath_(std::move(other.folderPath_)),
      temporariesPath_(std::move(other.temporariesPath_)), stream_(other.stream_),
      finished_(other.finished_) {
    other.lock_ = -1;
    other.temp_.clear();
    other.stream_ = nullptr;
}

namespace {
// The temporary at from (held by lock, or by its folder when lock is -1) moved to to: replacing
// what is there or not. False with GetLastError() set.
bool moveInto(int lock, const std::string& from, const std::string& to, bool replace) {
    if (lock >= 0) return renameHeld(_get_osfhandle(lock), to, replace);
    DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return MoveFileExA(from.c_str(), to.c_str(), flags) != 0;
}
} // namespace

void WholeFile::commit() {
    finish();
    if (!temp_.empty()) {
        if (!moveInto(lock_, joined(temporariesPath_, temp_), joined(folderPath_, name_), true))
            raiseOutputError(path_, errnoOfLastError());
        temp_.clear();
    }
    discard();
}

bool WholeFile::commitAsIfFree(const std::string& name) {
    finish();
    if (temp_.empty()) return true;
    if (!moveInto(lock_, joined(temporariesPath_, temp_), joined(folderPath_, name), false)) {
        DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
        raiseOutputError(joined(folderOf(path_), name), errnoOfWindowsError(error));
    }
    temp_.clear();
    name_ = name;
    discard();
    return true;
}

void WholeFile::discard() noexcept {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty() && lock_ >= 0)
        removeHeld(_get_osfhandle(lock_));
    else if (!temp_.empty() && !temporariesPath_.empty())
        DeleteFileA(joined(temporariesPath_, temp_).c_str());
    temp_.clear();
    if (lock_ >= 0) _close(lock_);
    lock_ = -1;
}

// Always: the sync is never left to the folder here (see OutputFolder::sync).
int WholeFile::flushToDisk(std::FILE* f, bool) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f))))
               ? 0
               : errnoOfLastError();
}

// A write to a closed pipe fails with an error here, and there is no file-size signal.
void reportWriteFailuresAsErrors() {}
