// folder_snapshot.h -- every entry under a folder with its kind, size, contents and mode, to
// show that a run left a folder as it was (or changed only what it was meant to)
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>

// relative path -> what it is: "<fifo>", "-> TARGET" for a symbolic link, "/ MODE" for a
// folder, "N bytes, hash H, mode MODE" for a file; hidden temporary files included
using Snapshot = std::map<std::string, std::string>;

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline Snapshot snapshot(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    Snapshot s;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        std::string rel = fs::relative(e.path(), dir).string();
        struct stat st {};
        lstat(e.path().c_str(), &st);
        std::string mode = std::to_string(st.st_mode & 07777);
        if (e.is_symlink())
            s[rel] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_fifo())
            s[rel] = "<fifo>";
        else if (e.is_directory())
            s[rel] = "/ " + mode;
        else {
            std::string bytes = readAll(e.path());
            s[rel] = std::to_string(bytes.size()) + " bytes, hash " +
                     std::to_string(std::hash<std::string>{}(bytes)) + ", mode " + mode;
        }
    }
    return s;
}
