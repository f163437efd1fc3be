// files.cpp -- the file table: file numbers over the system's files (system_files.h)
#include "platform/files.h"

#include <array>

#include "platform/system_files.h"
#include "runtime/error.h"

namespace {
// A slot is free exactly when file is NO_SYSTEM_FILE; closing resets the whole slot to return it
// to that state.
struct OpenFile {
    SystemFile file = NO_SYSTEM_FILE;
    std::string name;
};
std::array<OpenFile, MAX_FILE_NUMBER + 1> table; // entry 0 unused

OpenFile& entry(int16_t number) {
    // The check also rejects numbers outside 1..255, so the index below stays inside the table.
    if (!fileIsOpen(number)) raiseError(ERR_BAD_FILE_NUMBER, "#" + std::to_string(number));
    return table[std::size_t(number)];
}
} // namespace

int16_t freeFileNumber() {
    // The scan reserves nothing: the number counts as free until openFile fills its slot, so
    // asking twice before opening gives the same number.
    for (int16_t n = 1; n <= MAX_FILE_NUMBER; ++n)
        if (!fileIsOpen(n)) return n;
    raiseError(ERR_TOO_MANY_FILES);
}

bool fileIsOpen(int16_t number) {
    return number >= 1 && number <= MAX_FILE_NUMBER &&
           table[std::size_t(number)].file != NO_SYSTEM_FILE;
}

void openFile(int16_t number, const std::string& name) {
    if (number < 1 || number > MAX_FILE_NUMBER) raiseError(ERR_BAD_FILE_NUMBER, name);
    if (fileIsOpen(number)) raiseError(ERR_FILE_ALREADY_OPEN, name);
    if (name.empty() || name.find('\0') != std::string::npos) raiseError(ERR_BAD_FILE_NAME, name);
    // The system open finishes before the slot is assigned, so an error raised there leaves the
    // number free.
    table[std::size_t(number)] = {openSystemFile(name), name};
}

void closeFile(int16_t number) {
    OpenFile& f = entry(number);
    closeSystemFile(f.file);
    f = {};
}

void closeAllFiles() {
    for (auto& f : table)
        if (f.file != NO_SYSTEM_FILE) {
            closeSystemFile(f.file);
            f = {};
        }
}

int64_t fileLength(int16_t number) {
    OpenFile& f = entry(number);
    return systemFileLength(f.file, f.name);
}

std::size_t readFileBytes(int16_t number, int64_t offset, uint8_t* out, std::size_t n) {
    OpenFile& f = entry(number);
    std::size_t got = 0;
    while (got < n) {
        // A read may return less than asked: if 600 of 1024 bytes arrive, the next pass asks for
        // 424 at offset + 600.
        std::size_t r = readSystemFile(f.file, offset + int64_t(got), out + got, n - got, f.name);
        // Bytes of out past this point stay untouched; loadPalette relies on that, having zeroed
        // its buffer first.
        if (r == 0) break;
        got += r;
    }
    return got;
}

void writeFileBytes(int16_t number, int64_t offset, const uint8_t* data, std::size_t n) {
    OpenFile& f = entry(number);
    for (std::size_t put = 0; put < n;)
        put += writeSystemFile(f.file, offset + int64_t(put), data + put, n - put, f.name);
}

bool fileExists(const std::string& name) {
    return !name.empty() && regularFileExists(name);
}
