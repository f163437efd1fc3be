// settings_io_win32.cpp -- the settings file read as an input and written through a held
// temporary (Windows): %APPDATA%\zarko\settings.toml
//
// Names are UTF-8, the programs' code page (their manifest).
#include <cstdlib>
#include <cstring>
#include <windows.h>

#include "platform/held_temporary_win32.h"
#include "platform/windows_errors.h"
#include "settings/settings_file.h"

namespace {
// Reads the settings file and replaces it through Windows calls. Reading turns away folders and
// handles that are not disk files, takes a bounded number of bytes and passes them to
// settingsFileOfText; an empty path or a missing file leaves the defaults. Saving writes the new
// text to a held temporary beside the target and renames it into place while the handle is open.
// reason() words the last error, so it must run before cleanup can change it.
std::string reason() {
    return std::strerror(errnoOfLastError());
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Every folder on the way to path's own, made where missing; false with GetLastError() set.
bool makeFolders(const std::string& folder) {
    // The end of the string counts as a separator, so the last folder is made too: C:\a\b gives
    // C:, C:\a and C:\a\b. Empty parts and a bare drive cannot be created and are passed over.
    for (std::size_t at = 0; at <= folder.size(); ++at) {
        if (at < folder.size() && !isSeparator(folder[at])) continue;
        std::string part = folder.substr(0, at);
        if (part.empty() || part.back() == ':') continue;
        DWORD attributes = GetFileAttributesA(part.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        // Another program may have made the folder since the check above, so ERROR_ALREADY_EXISTS
        // is no failure.
        if (!CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

// The file's bytes, at most one past the limit; false when a read fails.
bool readBounded(HANDLE h, std::string& text) {
    char buffer[4096];
    // A text exactly at the limit gets one more read, so a longer file ends up over
    // MAX_SETTINGS_BYTES instead of passing for one that just fits.
    while (text.size() <= MAX_SETTINGS_BYTES) {
        DWORD n = 0;
        if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr)) return false;
        if (n == 0) break;
        text.append(buffer, n);
    }
    return true;
}

bool writeAll(HANDLE h, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        DWORD n = 0;
        if (!WriteFile(h, text.data() + done, DWORD(text.size() - done), &n, nullptr) || n == 0)
            return false;
        done += n;
    }
    return true;
}
} // namespace

// The roaming application data folder (a relative APPDATA is ignored, as XDG_CONFIG_HOME is).
std::string defaultSettingsPath() {
    const char* appData = std::getenv("APPDATA");
    // Either a drive with a separator (C:\) or two leading separators; C:name is relative. Each
    // test guards the next index, so a short value is not read past its end.
    bool absolute = appData && ((appData[0] && appData[1] == ':' && isSeparator(appData[2])) ||
                                (isSeparator(appData[0]) && isSeparator(appData[1])));
    return absolute ? std::string(appData) + "\\zarko\\settings.toml" : "";
}

const char* settingsPlaceName() {
    return "%APPDATA%\\zarko\\settings.toml";
}

SettingsFile readSettingsFile(const std::string& path) {
    SettingsFile f;
    f.path = path;
    if (path.empty()) return f;
    auto refuse = [&](const std::string& what, bool notAFile = false) {
        return refusedSettingsFile(path, what, notAFile);
    };
    DWORD attributes = GetFileAttributesA(path.c_str());
    // Checked before opening, because CreateFileA with these flags fails on a folder and the
    // player would see a read error instead.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return refuse("not a regular file", true);
    }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return f;
        return refuse("cannot read it: " + reason());
    }
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return refuse("not a regular file", true);
    }
    std::string text;
    bool read = readBounded(h, text);
    // Taken before CloseHandle, which may change the last error.
    std::string why = read ? "" : reason();
    CloseHandle(h);
    if (!read) return refuse("cannot read it: " + why);
    return settingsFileOfText(path, std::move(text));
}

bool saveSettingsFile(const SettingsFile& file, const Settings& settings, std::string& error) {
    std::size_t slash = file.path.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? "." : file.path.substr(0, slash);
    if (!makeFolders(folder)) {
        error = "cannot make the folder " + folder + ": " + reason();
        return false;
    }
    char full[MAX_PATH * 4];
    // On success n leaves out the final zero; when the buffer is too small it is the size needed,
    // hence the n >= sizeof full test. The full path has backslashes only, so the cut below finds
    // one.
    DWORD n = GetFullPathNameA(file.path.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) {
        error = "cannot write " + file.path + ": " + std::strerror(ENAMETOOLONG);
        return false;
    }
    std::string target(full, n);
    std::size_t cut = target.find_last_of('\\');
    std::string temp;
    intptr_t held = createHeldTemporary(target.substr(0, cut), target.substr(cut + 1), temp);
    if (held == -1) {
        error = "cannot write " + file.path + ": " + reason();
        return false;
    }
    HANDLE h = reinterpret_cast<HANDLE>(held);
    // The order matters: the text is complete and flushed before the rename gives it the target's
    // name, so a failed write leaves the old file in place.
    bool written = writeAll(h, settingsFileText(file, settings)) && FlushFileBuffers(h) &&
                   renameHeld(held, target, true);
    std::string why = written ? "" : reason();
    if (!written) removeHeld(held);
    CloseHandle(h);
    if (!written) error = "cannot write " + file.path + ": " + why;
    return written;
}
