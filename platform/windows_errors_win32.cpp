// windows_errors_win32.cpp -- Windows error codes mapped to errno values
#include "platform/windows_errors.h"

#include <cerrno>
#include <windows.h>

// Folds Windows error codes into fewer errno values through one switch, so grouped codes can't be
// told apart afterwards: ERROR_FILE_NOT_FOUND and ERROR_BAD_NETPATH both give ENOENT.
int errnoOfWindowsError(unsigned long error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    // Unlisted codes land here, ERROR_SUCCESS included, so the result is never 0 and can't serve
    // as a test for success.
    default:
        return EIO;
    }
}

// Later Windows calls may overwrite the thread's last error, so call this straight after the one
// that failed.
int errnoOfLastError() {
    return errnoOfWindowsError(GetLastError());
}
