// file_identity_win32.cpp -- volume serial number and file index, or the full path of a file
// still to be made
#include <cctype>
#include <windows.h>

#include "output/file_identity.h"

namespace {
// Folders too (FILE_FLAG_BACKUP_SEMANTICS), without reading or locking anything.
bool fileIndexOf(const std::string& path, FileIdentity& id) {
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!known) return false;
    id.exists = true;
    id.device = info.dwVolumeSerialNumber;
    id.inode = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return true;
}
} // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
    if (exists != other.exists) return false;
    return exists ? device == other.device && inode == other.inode : path == other.path;
}

// Windows' names ignore case, so a file still to be made is known by its full path in lower
// case (ASCII letters: others keep their case).
FileIdentity identify(const std::string& path) {
    FileIdentity id;
    if (fileIndexOf(path, id)) return id;
    id.path = absolutePath(path);
    for (char& c : id.path) {
        if (c == '/') c = '\\';
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return id;
}

std::string absolutePath(const std::string& path) {
    char buffer[MAX_PATH * 4];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    return n == 0 || n >= sizeof buffer ? path : std::string(buffer, n);
}

// Either slash parts folders; a drive's root keeps its own ("C:\x" gives "C:\", "C:x" gives "C:").
std::string folderOf(const std::string& path) {
    bool drive = path.size() > 1 && path[1] == ':';
    std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return drive ? path.substr(0, 2) : ".";
    bool root = slash == 0 || (drive && slash == 2);
    return path.substr(0, root ? slash + 1 : slash);
}

std::string nameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos && path.size() > 1 && path[1] == ':') return path.substr(2);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
