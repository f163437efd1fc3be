// input_file.cpp -- a regular file opened for reading without blocking on a FIFO
#include "output/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens the path first and checks the type on the descriptor, so the file checked is the file
// read.
std::FILE* openInputFile(const std::string& path, std::string& error) {
    // With O_NONBLOCK, opening a FIFO that has no writer returns at once, and the type check can
    // refuse it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + ": not a regular file";
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* in = fdopen(fd, "rb");
    // A failed fdopen leaves the descriptor open; the message is built before close can change
    // errno.
    if (!in) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
    }
    return in;
}

std::FILE* standardInput() {
    return stdin;
}
