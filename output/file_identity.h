// file_identity.h -- whether two names are one file, so that no output lands on an input
#pragma once

#include <string>
#include <sys/types.h>

// A file that exists is known by its device and inode, whatever names lead to it (links, "..",
// symbolic links); one that does not yet exist by its absolute path with the folders resolved.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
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
