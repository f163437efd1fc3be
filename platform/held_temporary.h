// held_temporary.h -- hidden temporary files named for their program and held while written
//
// A file that is to appear whole is first written under ".NAME.zarko-PID-N" beside its
// destination NAME and held with an exclusive flock from the moment it is made until it is
// renamed or removed. A run that was killed leaves such a file unheld; the next program that
// makes a temporary in that folder removes the unheld ones, and nothing else.
#pragma once

#include <string>

// ".NAME.zarko-PID-N".
std::string temporaryNameFor(const std::string& name);
// Whether name has that shape.
bool isTemporaryName(const std::string& name);

// Makes a new empty temporary file for name in folder (a descriptor, or AT_FDCWD), with mode
// (before the umask), never over anything there, and takes its lock. Returns its descriptor,
// open for writing, and its name in temp; -1 with errno set when it cannot. The lock holds as
// long as a descriptor of it stays open (a dup of it too).
int createHeldTemporary(int folder, const std::string& name, int mode, std::string& temp);

// The same for a hidden folder ".NAME.zarko-PID-N" that holds many temporaries under one lock,
// open for reading (openat and renameat take it); -1 with errno set when it cannot.
int createHeldTemporaryFolder(int folder, const std::string& name, std::string& temp);

// Removes the temporaries in folder that no process holds: unheld files, and unheld temporary
// folders with their files. Each folder is looked through once per process.
void removeStaleTemporaries(int folder);
