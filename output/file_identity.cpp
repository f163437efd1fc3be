// file_identity.cpp -- device and inode, or the resolved path of a file still to be made
#include "output/file_identity.h"

#include <filesystem>
#include <sys/stat.h>

// Decides whether two paths mean the same file. identify asks stat first and falls back to a
// resolved path when that fails; the comparison then uses device and inode, or the paths, and an
// existing file never equals one still to be made. folderOf and nameOf work on the text alone.
bool FileIdentity::operator==(const FileIdentity& other) const {
    if (exists != other.exists) return false;
    return exists ? device == other.device && inode == other.inode : path == other.path;
}

FileIdentity identify(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        return id;
    }
    std::error_code ec;
    // weakly_canonical resolves the leading part that exists and keeps the rest: with /a/link
    // pointing to the folder /b, /a/link/new.txt becomes /b/new.txt.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolutePath(path), ec);
    id.path = ec ? absolutePath(path) : resolved.lexically_normal().string();
    return id;
}

std::string absolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? path : (here / path).string();
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
