// input_file.h -- the programs' inputs (demos, key scripts, pictures) opened from regular files
// only: a FIFO, a device or a folder named as one is refused at once, never waited on
#pragma once

#include <cstdio>
#include <string>

// The file open for reading; nullptr with error "PATH: reason" when it cannot be, or is not a
// regular file.
std::FILE* openInputFile(const std::string& path, std::string& error);
// stdin, read as bytes (a Windows console program's stdin turns CR LF into LF and ends at ^Z).
std::FILE* standardInput();
