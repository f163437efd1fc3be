// held_pictures_win32.cpp -- a screenshot's pictures in held temporaries (handles that share no
// deletion), named through those handles without replacing anything
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "host/held_pictures.h"
#include "platform/held_temporary_win32.h"
#include "platform/windows_errors.h"

namespace {
std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

std::string lastErrorText() {
    return std::strerror(errnoOfLastError());
}
} // namespace

// A temporary name still set means the picture was never kept, so it is deleted through its held
// handle, which must happen before the descriptor closes. That covers a picture already placed as
// well, until keepNames clears the names.
HeldPictures::~HeldPictures() {
    for (int i = 0; i < COUNT; ++i) {
        if (!temps_[i].empty() && locks_[i] >= 0) removeHeld(_get_osfhandle(locks_[i]));
        if (locks_[i] >= 0) _close(locks_[i]);
    }
}

std::string HeldPictures::openFolder(const std::string& folder) {
    char full[MAX_PATH * 4];
    DWORD n = GetFullPathNameA(folder.empty() ? "." : folder.c_str(), sizeof full, full, nullptr);
    // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small, so
    // only a length below the buffer's size means full holds a path.
    DWORD attributes =
        n > 0 && n < sizeof full ? GetFileAttributesA(full) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastErrorText();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::strerror(ENOTDIR);
    folderPath_.assign(full, n);
    return "";
}

// The stream writes through its own handle; a duplicate keeps the hold and names the picture.
std::string HeldPictures::write(int which, const std::string& name, const uint8_t* pixels,
                                int width, int height, const std::array<uint8_t, 768>& palette6,
                                IndexedPngWriter writer) {
    intptr_t made = createHeldTemporary(folderPath_, name, temps_[which]);
    if (made == -1) {
        temps_[which].clear();
        return lastErrorText();
    }
    HANDLE h = reinterpret_cast<HANDLE>(made), hold = nullptr;
    // Closing the stream closes the handle it writes through. The duplicate, kept in locks_,
    // leaves the file open for place, unplace and the destructor.
    bool held = DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &hold, 0, FALSE,
                                DUPLICATE_SAME_ACCESS);
    if (held) locks_[which] = _open_osfhandle(intptr_t(hold), 0);
    // Once _open_osfhandle succeeds the descriptor owns the handle, so the failure path below
    // closes one or the other, never both.
    int fd = locks_[which] >= 0 ? _open_osfhandle(made, _O_WRONLY | _O_BINARY) : -1;
    std::FILE* f = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
    if (!f) {
        // The reason is read first, because the closing calls below may change the last error. A
        // hold that already has its descriptor is left to the destructor.
        std::string why = lastErrorText();
        if (locks_[which] < 0 && held) CloseHandle(hold);
        if (fd >= 0)
            _close(fd);
        else
            CloseHandle(h);
        return why;
    }
    std::string why = writer(f, pixels, width, height, palette6);
    // Cleared so that a flush that fails without setting errno reports EIO, not a stale error.
    errno = 0;
    if (why.empty() && std::fflush(f) != 0) why = std::strerror(errno ? errno : EIO);
    // fflush only hands the stream's buffer to Windows; this then asks for the data to reach the
    // disk.
    if (why.empty() && !FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))))
        why = lastErrorText();
    if (std::fclose(f) != 0 && why.empty()) why = std::strerror(errno);
    return why;
}

int HeldPictures::place(int which, const std::string& name) {
    if (renameHeld(_get_osfhandle(locks_[which]), inFolder(folderPath_, name), false)) return 0;
    DWORD error = GetLastError();
    // Only a taken name comes back as EEXIST; every other failure is reported as EACCES.
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST : EACCES;
}

// The handle finds the picture under whatever name it has now, so the name passed in is not
// needed.
void HeldPictures::unplace(int which, const std::string&) {
    renameHeld(_get_osfhandle(locks_[which]), inFolder(folderPath_, temps_[which]), false);
}

void HeldPictures::keepNames() {
    for (std::string& temp : temps_) temp.clear();
}
