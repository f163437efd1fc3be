// whole_file.cpp -- a temporary file beside the destination, renamed into place when complete
#include "output/whole_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/file_identity.h"
#include "platform/held_temporary.h"

namespace {
// Renames temp in from to name in to unless the name is taken: 0, or the errno; EINVAL where
// the system cannot rename without replacing.
int renameIfFree([[maybe_unused]] int from, [[maybe_unused]] const std::string& temp,
                 [[maybe_unused]] int to, [[maybe_unused]] const std::string& name) {
#ifdef RENAME_NOREPLACE
    return renameat2(from, temp.c_str(), to, name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
#else
    return EINVAL;
#endif
}

// The descriptor that path names (/dev/stdout, /dev/fd/N, /proc/self/fd/N), through any
// symbolic links on the way, or -1. Its file is its owner's: written through the descriptor
// itself, sharing its place in the file, never replaced by a rename (as root that rename would
// put a file in place of /dev/stdout).
int descriptorOf(std::string path) {
    const std::string self = "/proc/" + std::to_string(getpid()) + "/fd/";
    for (int hops = 0; hops < 40; ++hops) {
        for (const std::string& fds : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                       std::string("/proc/thread-self/fd/"), self})
            if (path.rfind(fds, 0) == 0) {
                std::string n = path.substr(fds.size());
                if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != n.npos)
                    return -1;
                return std::stoi(n);
            }
        struct stat st {};
        char target[4096];
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return -1;
        ssize_t n = readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || std::size_t(n) == sizeof target) return -1;
        std::string to(target, std::size_t(n));
        path = to[0] == '/' ? to : folderOf(path) + "/" + to;
    }
    return -1;
}

// Where a file written whole goes: through a symbolic link, into the file it names, so that the
// link stays a link (a dotfile kept in another folder); a link that names nothing is replaced.
std::string destinationOf(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string to = resolved;
    std::free(resolved);
    return to;
}

// A FIFO with no reader refuses at once instead of blocking the program.
int openStream(int folder, const std::string& name, const std::string& path) {
    int fd = openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENXIO) throw OutputError(path + ": no program reads from it");
    if (fd < 0) raiseOutputError(path, errno);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
} // namespace

OutputFolder::OutputFolder(std::string path, const std::string& temporariesName)
    : path_(std::move(path)) {
    folder_ = ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) raiseOutputError(path_, errno);
    temporaries_ = createHeldTemporaryFolder(folder_, temporariesName, temporariesName_);
    if (temporaries_ < 0) {
        int err = errno;
        ::close(folder_);
        raiseOutputError(path_, err);
    }
}

OutputFolder::~OutputFolder() {
    unlinkat(folder_, temporariesName_.c_str(), AT_REMOVEDIR);
    ::close(temporaries_);
    ::close(folder_);
}

void OutputFolder::sync(const std::string& shownAs) const {
    // syncfs takes no O_PATH descriptor.
    int fd = openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) raiseOutputError(shownAs, errno);
    bool ok = syncfs(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok) raiseOutputError(shownAs, err);
}

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) throw OutputError("an output file needs a name");
    descriptor_ = descriptorOf(path_);
    // Checked before anything is opened, which could take a closed descriptor's number.
    if (descriptor_ >= 0 && fcntl(descriptor_, F_GETFD) < 0) raiseOutputError(path_, errno);
    std::string destination = descriptor_ >= 0 ? path_ : destinationOf(path_);
    name_ = nameOf(destination);
    if (name_.empty() || name_ == "." || name_ == "..") raiseOutputError(path_, EISDIR);
    folder_ = ::open(folderOf(destination).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) raiseOutputError(path_, errno);
    temporaries_ = folder_;
    open();
}

WholeFile::WholeFile(const OutputFolder& folder, std::string name, std::string shownAs)
    : path_(std::move(shownAs)), folder_(folder.folder_), temporaries_(folder.temporaries_),
      ownsFolder_(false), name_(std::move(name)) {
    temp_ = name_;
    int fd = openat(temporaries_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        int err = errno;
        temp_.clear();
        discard();
        raiseOutputError(path_, err);
    }
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        int err = errno;
        ::close(fd);
        discard();
        raiseOutputError(path_, err);
    }
}

void WholeFile::open() {
    struct stat st {};
    int fd = -1;
    bool there = fstatat(folder_, name_.c_str(), &st, 0) == 0;
    try {
        if (there && S_ISDIR(st.st_mode)) raiseOutputError(path_, EISDIR);
        if (descriptor_ >= 0) {
            if ((fd = fcntl(descriptor_, F_DUPFD_CLOEXEC, 0)) < 0) raiseOutputError(path_, errno);
        } else if (there && !S_ISREG(st.st_mode))
            fd = openStream(folder_, name_, path_);
        else if ((fd = createHeldTemporary(folder_, name_, 0666, temp_)) < 0) {
            temp_.clear();
            raiseOutputError(path_, errno);
        } else if ((lock_ = fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0) {
            int err = errno;
            ::close(fd);
            raiseOutputError(path_, err);
        }
        stream_ = fdopen(fd, "wb");
        if (!stream_) {
            int err = errno;
            ::close(fd);
            raiseOutputError(path_, err);
        }
    } catch (...) {
        discard();
        throw;
    }
}

WholeFile::WholeFile(WholeFile&& other) noexcept
    : path_(std::move(other.path_)), folder_(other.folder_), temporaries_(other.temporaries_),
      ownsFolder_(other.ownsFolder_), descriptor_(other.descriptor_), lock_(other.lock_),
      name_(std::move(other.name_)), temp_(std::move(other.temp_)), stream_(other.stream_),
      finished_(other.finished_) {
    other.folder_ = other.temporaries_ = other.lock_ = -1;
    other.temp_.clear();
    other.stream_ = nullptr;
}

void WholeFile::commit() {
    finish();
    if (!temp_.empty()) {
        if (renameat(temporaries_, temp_.c_str(), folder_, name_.c_str()) != 0)
            raiseOutputError(path_, errno);
        temp_.clear();
    }
    discard();
}

bool WholeFile::commitAsIfFree(const std::string& name) {
    finish();
    if (temp_.empty()) return true;
    // Neither call ever replaces: both fail with EEXIST when the name is taken. A file system
    // that cannot rename without replacing may still take a hard link.
    std::string path = folderOf(path_) + "/" + name;
    if (int e = renameIfFree(temporaries_, temp_, folder_, name)) {
        if (e == EEXIST) return false;
        if (e != EINVAL) raiseOutputError(path, e);
        if (linkat(temporaries_, temp_.c_str(), folder_, name.c_str(), 0) != 0) {
            if (errno == EEXIST) return false;
            raiseOutputError(path, errno);
        }
        unlinkat(temporaries_, temp_.c_str(), 0);
    }
    temp_.clear();
    name_ = name;
    discard();
    return true;
}

void WholeFile::discard() noexcept {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty() && temporaries_ >= 0) unlinkat(temporaries_, temp_.c_str(), 0);
    temp_.clear();
    // Only once the temporary has its name or is gone: a sweeper may take it when unheld.
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
    if (folder_ >= 0 && ownsFolder_) ::close(folder_);
    folder_ = temporaries_ = -1;
}

int WholeFile::flushToDisk(std::FILE* f, bool sync) {
    return sync && fsync(fileno(f)) != 0 ? errno : 0;
}

void reportWriteFailuresAsErrors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}
