// whole_file.h -- outputs that appear whole or not at all
//
// A WholeFile is written into a hidden temporary file beside its destination, so that the
// rename that puts it in place stays within one file system, and is renamed there only once it
// is complete and on the disk. The temporary is ".NAME.zarko-PID-N", held with a lock until it
// is renamed or removed, and left behind only by a killed run, whose unheld temporaries the
// next run that writes in that folder removes (platform/held_temporary.h). Until then the
// destination keeps what it held; dropping or discarding the WholeFile removes the temporary file.
// A destination that is a device or a pipe
// (/dev/null, /dev/stdout, a FIFO read by another program) is written in place, as a stream.
#pragma once

#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <string>

// A failed output: what() is "PATH: reason".
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "PATH: the text of errno err".
[[noreturn]] void raiseOutputError(const std::string& path, int err);

class WholeFile {
  public:
    // Creates the temporary file for path, taken relative to the folder base when relative
    // (the folder stays the same one when the program moves); OutputError when it cannot, or
    // when path is a folder. Messages name path as given.
    explicit WholeFile(std::string path, int base = AT_FDCWD);
    // The same for name in an open folder, its temporary kept in a held temporary folder inside
    // it (createHeldTemporaryFolder) under that name: many files then hold no descriptor or lock
    // each. The caller keeps both folders open until this is done with. Messages name shownAs.
    WholeFile(int folder, int temporaries, std::string name, std::string shownAs);
    ~WholeFile();
    WholeFile(WholeFile&& other) noexcept;
    WholeFile& operator=(WholeFile&&) = delete;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    const std::string& path() const { return path_; }
    // The open stream, for writers that take one (libpng); check it with finish().
    std::FILE* stream() const { return stream_; }
    // OutputError naming the destination when the bytes cannot be written.
    void write(const void* data, std::size_t n);
    void write(const std::string& text) { write(text.data(), text.size()); }
    // Flushes, syncs and closes the temporary file; OutputError when any step fails. Many files
    // of one folder can leave the sync to one syncFolderOf before they are committed.
    void finish(bool sync = true);
    // finish(), then renames into place, replacing what is there. OutputError on failure.
    void commit();
    // finish(), then renames into place unless something is there already: false then, and the
    // temporary file is kept for another try, perhaps under another name in the same folder.
    bool commitIfFree();
    bool commitAsIfFree(const std::string& name);
    // Removes the temporary file (closing it first); the destination is untouched.
    void discard() noexcept;

  private:
    void open();

    std::string path_;
    int folder_ = -1;      // the destination's folder
    int temporaries_ = -1; // the temporary's folder: folder_, or a held temporary folder
    bool ownsFolder_ = true;
    int lock_ = -1;    // holds the temporary's lock after its stream is closed
    std::string name_; // the destination's name in it
    std::string temp_; // the temporary file's name in it; empty for a stream written in place
    std::FILE* stream_ = nullptr;
    bool finished_ = false;
};

// Puts everything written on the file system of folder (a descriptor) onto the disk: one sync
// for many finished files instead of one each. OutputError naming shownAs on failure.
void syncFolder(int folder, const std::string& shownAs);

// SIGXFSZ ignored, so a write past the file-size limit fails with EFBIG like a full disk
// instead of killing the program.
void reportFileSizeLimitAsError();
