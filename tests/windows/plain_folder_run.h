#pragma once
// A test program that hands its own path, or a companion's beside it, to the ANSI calls
// fails for its folder's name alone where that path is not plain ASCII: the Windows test
// bundle unpacked into a folder of any name. Such a program runs again from a copy in a
// folder of its own under the temporary folder.

#include <string>
#include <vector>

// Where this program's path is plain ASCII: -1, and nothing done. Else copies this
// program and `companions` (file names beside it) into a fresh folder under the temporary
// folder, runs the copy there (its current directory too, which the tests come back to)
// with this process's command line and standard handles,
// removes the folder again, and returns the copy's exit code (1 when it could not run).
int RerunFromPlainFolder(const std::vector<std::string>& companions);
