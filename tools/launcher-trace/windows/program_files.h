#pragma once
// Files and folders as the tool names them to the user and to Windows: full paths, and
// whether a program is one of the launchers.

#include <string>

// `path` made full against the current directory; `path` itself when Windows gives none.
std::u16string FullPathOf(const std::u16string& path);

// The folder this program lies in, with its backslash.
std::u16string ThisProgramFolder();

bool IsFile(const std::u16string& path);
bool IsFolder(const std::u16string& path);

// True when the program at `path` says in its version resource that it is the launcher
// (its original file name launcher.exe, or launcher64.exe for the 64-bit one), as every
// launcher does however it is renamed or branded. Reads the resource through the
// system's own version.dll, loaded from System32.
bool IsLauncherProgram(const std::u16string& path);
