// files.h -- byte file access through small file numbers (1..255)
//
// An open creates a missing file empty and never truncates; it asks for read-write access and
// falls back to write-only, then read-only. Failures raise the usual run-time file errors with
// the file named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int16_t MAX_FILE_NUMBER = 255;

// The lowest file number not in use; "Too many files" when all are.
int16_t freeFileNumber();
bool fileIsOpen(int16_t number);
// "File already open" (55) when the number is in use.
void openFile(int16_t number, const std::string& name);
void closeFile(int16_t number);
void closeAllFiles();
int64_t fileLength(int16_t number);
// Reads up to n bytes at offset; returns how many there were.
std::size_t readFileBytes(int16_t number, int64_t offset, uint8_t* out, std::size_t n);
void writeFileBytes(int16_t number, int64_t offset, const uint8_t* data, std::size_t n);

// Whether a file of that name exists, without creating it.
bool fileExists(const std::string& name);
