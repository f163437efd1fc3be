// held_temporary_win32.cpp -- making, holding, renaming and sweeping ".NAME.zarko-PID-N"
// temporaries with handles that share no deletion
#include "platform/held_temporary_win32.h"

#include <cctype>
#include <mutex>
#include <set>
#include <vector>
#include <windows.h>

#include "platform/held_temporary.h"

namespace {
// Guards swept. It is held only for the insertion into the set and not for the listing that
// follows, so a second thread asking for the same folder returns at once, perhaps before the first
// has finished sweeping it.
std::mutex sweptLock;
std::set<std::string> swept; // folders looked through, their paths in lower case

std::string inFolder(const std::string& folder, const std::string& name) {
    return !folder.empty() && (folder.back() == '\\' || folder.back() == '/')
               ? folder + name
               : folder + "\\" + name;
}

HANDLE handleOf(intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

std::wstring wide(const std::string& utf8) {
    // The first call has no buffer and only returns the number of wide characters. The length is
    // passed explicitly, so no terminator is counted.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), int(utf8.size()), out.data(), n);
    return out;
}

// A folder nobody holds opens with delete access: the holder's handle shares none. That handle
// is closed again before the folder is listed, which it would refuse. A folder once unheld
// stays so: makers only ever hold names they have just made.
void removeIfUnheldFolder(const std::string& path) {
    // Asking for DELETE is the test itself: it conflicts with a holder's handle, and the open
    // fails. A failure for another reason also leaves the folder alone. Directories open only with
    // FILE_FLAG_BACKUP_SEMANTICS.
    HANDLE h = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    CloseHandle(h);
    WIN32_FIND_DATAA entry;
    HANDLE list = FindFirstFileA(inFolder(path, "*").c_str(), &entry);
    if (list != INVALID_HANDLE_VALUE) {
        do
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA(inFolder(path, entry.cFileName).c_str());
        while (FindNextFileA(list, &entry));
        FindClose(list);
    }
    // Succeeds only on an empty folder, so one that still contains a subfolder, or a file that
    // couldn't be deleted, stays.
    RemoveDirectoryA(path.c_str());
}
} // namespace

intptr_t createHeldTemporary(const std::string& folder, const std::string& name,
                             std::string& temp) {
    removeStaleTemporaries(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temporaryNameFor(name);
        HANDLE h =
            CreateFileA(inFolder(folder, temp).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return reinterpret_cast<intptr_t>(h);
        // Only a taken name is worth another try; other errors stay in GetLastError() for the
        // caller.
        if (GetLastError() != ERROR_FILE_EXISTS) return -1;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return -1;
}

intptr_t createHeldTemporaryFolder(const std::string& folder, const std::string& name,
                                   std::string& temp) {
    removeStaleTemporaries(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temporaryNameFor(name);
        std::string path = inFolder(folder, temp);
        if (!CreateDirectoryA(path.c_str(), nullptr)) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
            return -1;
        }
        HANDLE h =
            CreateFileA(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h != INVALID_HANDLE_VALUE) return reinterpret_cast<intptr_t>(h);
        // Saved because removing the folder just made may overwrite the error the caller is to
        // see.
        DWORD error = GetLastError();
        RemoveDirectoryA(path.c_str());
        SetLastError(error);
        return -1;
    }
    SetLastError(ERROR_ALREADY_EXISTS);
    return -1;
}

bool renameHeld(intptr_t handle, const std::string& path, bool replace) {
    std::wstring name = wide(path);
    // The structure already has room for one character, so the buffer fits the name and a zero
    // after it.
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace;
    info->RootDirectory = nullptr;
    // Counted in bytes without the terminator: a name of 10 characters gives 20.
    info->FileNameLength = DWORD(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), info->FileName);
    return SetFileInformationByHandle(handleOf(handle), FileRenameInfo, info,
                                      DWORD(buffer.size())) != 0;
}

// Marks the file for deletion, which happens once its handles are closed. The handle must have
// DELETE access, as those from createHeldTemporary do; the folder handles are opened without it.
void removeHeld(intptr_t handle) {
    FILE_DISPOSITION_INFO info{};
    info.DeleteFile = TRUE;
    SetFileInformationByHandle(handleOf(handle), FileDispositionInfo, &info, sizeof info);
}

void removeStaleTemporaries(const std::string& folder) {
    std::string key = folder;
    // Lower case makes C:\Temp and c:\temp one key. The cast matters because tolower is undefined
    // for negative char values.
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    {
        std::lock_guard<std::mutex> hold(sweptLock);
        if (!swept.insert(key).second) return;
    }
    WIN32_FIND_DATAA entry;
    HANDLE list = FindFirstFileA(inFolder(folder, ".*").c_str(), &entry);
    if (list == INVALID_HANDLE_VALUE) return;
    do {
        // The pattern lets through other names with a leading dot, so this check is what protects
        // them from deletion.
        if (!isTemporaryName(entry.cFileName)) continue;
        std::string path = inFolder(folder, entry.cFileName);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            removeIfUnheldFolder(path);
        else
            DeleteFileA(path.c_str()); // refused while its maker holds it
    } while (FindNextFileA(list, &entry));
    FindClose(list);
}
