// whole_file.h -- outputs that appear whole or not at all
//
// A WholeFile is written into a hidden temporary file beside its destination, so that the
// rename that puts it in place stays within one file system, and is renamed there only once it
// is complete and on the disk. The temporary is ".NAME.zarko-PID-N", held with a lock until it
// is renamed or removed, and left behind only by a killed run, whose unheld temporaries the
// next run that writes in that folder removes (platform/held_temporary.h; on Windows the hold is
// a handle open without delete sharing, whole_file_win32.cpp). Until then the
// destination keeps what it held; dropping or discarding the WholeFile removes the temporary file.
// A destination that is a device or a pipe
// (/dev/null, a FIFO read by another program) is written in place, as a stream, and a name of
// an open descriptor (/dev/stdout, /dev/fd/N) through that descriptor, whatever it holds.
// Through a symbolic link the file it names is written; the link stays.
#pragma once

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>

// A failed output: what() is "PATH: reason".
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "PATH: the text of errno err".
[[noreturn]] void raiseOutputError(const std::string& path, int err);

// A folder that many outputs go into (zarko-sim's frames), held so that it stays the one named
// when the program changes its current folder, with a held temporary folder ".NAME.zarko-PID-N"
// inside it where the files wait until they are committed: they then hold no descriptor or lock
// each.
class OutputFolder {
  public:
    // OutputError naming path when it is no folder that can be written in.
    OutputFolder(std::string path, const std::string& temporariesName);
    // Removes the temporary folder, empty once its files are committed or discarded.
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::string& path() const { return path_; }
    // Puts everything finished in the folder onto the disk: one sync for many files instead of
    // one each. OutputError naming shownAs on failure.
    void sync(const std::string& shownAs) const;

  private:
    friend class WholeFile;
    std::string path_;
    int folder_ = -1;      // the folder (POSIX)
    int temporaries_ = -1; // the temporary folder, holding its lock
    std::string temporariesName_;
    std::string folderPath_; // the folder, absolute (Windows)
};

class WholeFile {
  public:
    // Creates the temporary file for path; OutputError when it cannot, or when path is a folder.
    // Messages name path as given.
    explicit WholeFile(std::string path);
    // The same for name in folder, its temporary kept in the folder's temporary folder under
    // that name. The folder outlives this. Messages name shownAs.
    WholeFile(const OutputFolder& folder, std::string name, std::string shownAs);
    ~WholeFile();
    WholeFile(WholeFile&& other) noexcept;
    WholeFile& operator=(WholeFile&&) = delete;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    const std::string& path() const { return path_; }
    // The open stream, for writers that take one (the PNG writer); check it with finish().
    std::FILE* stream() const { return stream_; }
    // OutputError naming the destination when the bytes cannot be written.
    void write(const void* data, std::size_t n);
    void write(const std::string& text) { write(text.data(), text.size()); }
    // Flushes, syncs and closes the temporary file; OutputError when any step fails. Many files
    // of one OutputFolder can leave the sync to its sync() before they are committed.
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
    // The system's flush of a finished temporary onto the disk, where sync asks for it (Windows
    // always flushes): 0, or the errno.
    static int flushToDisk(std::FILE* f, bool sync);

    std::string path_;
    int folder_ = -1;      // the destination's folder
    int temporaries_ = -1; // the temporary's folder: folder_, or a held temporary folder
    bool ownsFolder_ = true;
    int descriptor_ = -1; // the open descriptor path names, written through (POSIX); or -1
    int lock_ = -1;       // holds the temporary's lock after its stream is closed (on Windows, a
                          // descriptor of its held handle)
    std::string name_;    // the destination's name in it
    std::string temp_;    // the temporary file's name in it; empty for a stream written in place
    std::string folderPath_, temporariesPath_; // the two folders, absolute (Windows)
    std::FILE* stream_ = nullptr;
    bool finished_ = false;
};

// A closed pipe (SIGPIPE) or a write past the file-size limit (SIGXFSZ, EFBIG) fails the write as
// a full disk does, instead of killing the program.
void reportWriteFailuresAsErrors();
