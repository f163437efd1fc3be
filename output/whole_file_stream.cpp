// whole_file_stream.cpp -- what a WholeFile does alike on every system: the stream it is written
// through, and its finish
#include <cerrno>
#include <cstring>

#include "output/whole_file.h"

void raiseOutputError(const std::string& path, int err) {
    throw OutputError(path + ": " + std::strerror(err));
}

WholeFile::~WholeFile() {
    discard();
}

void WholeFile::write(const void* data, std::size_t n) {
    if (!stream_) throw OutputError(path_ + ": written after it was closed");
    errno = 0;
    if (std::fwrite(data, 1, n, stream_) != n) raiseOutputError(path_, errno ? errno : EIO);
}

void WholeFile::finish(bool sync) {
    if (finished_) return;
    if (!stream_) throw OutputError(path_ + ": closed before it was finished");
    errno = 0;
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    int err = errno ? errno : EIO;
    // A stream in place (a pipe, a terminal) cannot be synced, and need not be.
    if (ok && !temp_.empty())
        if (int e = flushToDisk(stream_, sync)) ok = false, err = e;
    if (std::fclose(stream_) != 0 && ok) ok = false, err = errno;
    stream_ = nullptr;
    if (!ok) raiseOutputError(path_, err);
    finished_ = true;
}

bool WholeFile::commitIfFree() {
    return commitAsIfFree(name_);
}
