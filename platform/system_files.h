// system_files.h -- the system's side of the file table: open, read and write by position, close
//
// Each operation raises the run-time file error that fits the system's reason, naming the file.
// system_files.cpp holds the POSIX form, system_files_win32.cpp the Windows one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A descriptor or a handle.
using SystemFile = intptr_t;
constexpr SystemFile NO_SYSTEM_FILE = -1;

// Opens name (never a folder: "Path/File access error"), creating it empty when missing and never
// truncating it: read-write, else write-only, else read-only.
SystemFile openSystemFile(const std::string& name);
void closeSystemFile(SystemFile f);
int64_t systemFileLength(SystemFile f, const std::string& name);
// One read or write at offset; how many bytes it moved (0 at the end of the file).
std::size_t readSystemFile(SystemFile f, int64_t offset, uint8_t* out, std::size_t n,
                           const std::string& name);
std::size_t writeSystemFile(SystemFile f, int64_t offset, const uint8_t* data, std::size_t n,
                            const std::string& name);
// Whether name is a regular file, without creating it.
bool regularFileExists(const std::string& name);
