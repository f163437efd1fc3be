// windows_errors.h -- a Windows error code as the errno value of the same failure, so that the
// Windows programs' messages read as the POSIX ones do ("No such file or directory")
#pragma once

int errnoOfWindowsError(unsigned long error);
// The errno value of GetLastError().
int errnoOfLastError();
