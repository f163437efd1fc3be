// settings_io.cpp -- the settings file read as an input and written as a dotfile (POSIX)
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/held_temporary.h"
#include "settings/settings_file.h"

namespace fs = std::filesystem;

namespace {
constexpr int MOST_LINKS = 40; // as the system follows them

// Where path's symbolic links lead: the file a write through them replaces.
fs::path throughLinks(fs::path path) {
    for (int hop = 0; hop < MOST_LINKS; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
        fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The file's bytes, at most one past the limit; "" in why when read.
std::string readBounded(int fd, std::string& why) {
    std::string text;
    char buffer[4096];
    while (text.size() <= MAX_SETTINGS_BYTES) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::strerror(errno);
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    return text;
}
} // namespace

std::string defaultSettingsPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zarko/settings.toml";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/zarko/settings.toml";
    return "";
}

const char* settingsPlaceName() {
    return "$XDG_CONFIG_HOME/zarko/settings.toml";
}

SettingsFile readSettingsFile(const std::string& path) {
    SettingsFile f;
    f.path = path;
    if (path.empty()) return f;
    auto refuse = [&](const std::string& what, bool notAFile = false) {
        return refusedSettingsFile(path, what, notAFile);
    };
    // Without blocking: a FIFO nobody writes must not hold the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? f : refuse(std::string("cannot read it: ") + std::strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("not a regular file", true);
    }
    std::string why;
    std::string text = readBounded(fd, why);
    ::close(fd);
    if (!why.empty()) return refuse("cannot read it: " + why);
    return settingsFileOfText(path, std::move(text));
}

bool saveSettingsFile(const SettingsFile& file, const Settings& settings, std::string& error) {
    fs::path target = throughLinks(file.path);
    fs::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    auto failed = [&](int err) {
        error = "cannot write " + target.string() + ": " + std::strerror(err);
        return false;
    };
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return failed(errno);
    struct stat old {};
    bool replacing = fstatat(dir, target.filename().c_str(), &old, 0) == 0;
    std::string temp;
    int fd = createHeldTemporary(dir, target.filename(), replacing ? 0600 : 0644, temp);
    if (fd < 0) {
        int err = errno;
        ::close(dir);
        return failed(err);
    }
    // The old file's owner and mode, but never one its player cannot read and write.
    if (replacing) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)fchown(fd, uid_t(-1), old.st_gid);
        fchmod(fd, (old.st_mode & 0777) | S_IRUSR | S_IWUSR);
    }
    std::string text = settingsFileText(file, settings);
    bool written = writeAll(fd, text) && fsync(fd) == 0 &&
                   renameat(dir, temp.c_str(), dir, target.filename().c_str()) == 0;
    int err = errno;
    if (!written) unlinkat(dir, temp.c_str(), 0);
    // The lock goes only once the temporary has its name or is gone.
    ::close(fd);
    ::close(dir);
    return written || failed(err);
}
