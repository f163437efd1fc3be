// held_temporary_win32.h -- held temporaries on Windows (see held_temporary.h for the names)
//
// The hold is a handle open without delete sharing: nothing else can remove or rename the
// temporary while its maker runs, and the maker renames it through that same handle. A killed
// maker's handles close with it; the next maker in that folder removes what it left.
#pragma once

#include <cstdint>
#include <string>

// Makes a new empty temporary file for name in folder (an absolute path), never over anything
// there: its handle (open for writing and for its own renaming or removal), or -1 with
// GetLastError() set. Its name goes to temp.
intptr_t createHeldTemporary(const std::string& folder, const std::string& name, std::string& temp);
// The same for a temporary folder, the handle holding it.
intptr_t createHeldTemporaryFolder(const std::string& folder, const std::string& name,
                                   std::string& temp);
// Renames the file held by handle to path (absolute); replacing what is there or not. False with
// GetLastError() set (ERROR_ALREADY_EXISTS for a name taken).
bool renameHeld(intptr_t handle, const std::string& path, bool replace);
// Removes the file held by handle, which stays open until closed.
void removeHeld(intptr_t handle);
// Removes the temporaries in folder that no process holds. Each folder is looked through once
// per process.
void removeStaleTemporaries(const std::string& folder);
