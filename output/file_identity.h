// file_identity.h -- whether two names are one file, so that no output lands on an input
#pragma once

#include <cstdint>
#include <string>

// A file that exists is known by its device and inode (on Windows its volume's serial number and
// its file index), whatever names lead to it (links, "..", symbolic links); one that does not yet
// exist by its absolute path with the folders resolved.
struct FileIdentity {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    std::string path;

    bool operator==(const FileIdentity& other) const;
};

FileIdentity identify(const std::string& path);
// The folder a path names its file in, without a slash at the end ("." for a bare name, "/" for
// one in the root), and the file's name in it.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// path made absolute against the current folder; unchanged when already absolute.
std::string absolutePath(const std::string& path);
