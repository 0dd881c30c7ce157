#pragma once
// Where the process looks for the DLLs it loads after its start. A launcher lies in
// folders that others can write to (a product folder, a download folder), and Windows
// looks for a DLL that is not one of its KnownDLLs in the program's own folder first,
// and later in the current directory: a DLL of a system name planted there would run
// inside the launcher as soon as USER32 and the common controls load theirs for a box.

//
// RestrictDllSearch (windows_host.h) narrows the search at start; what follows is for the
// Windows layer's own loads.

#include "host/windows/windows_api.h"

// Loads the system DLL `name` (a bare file name) from System32, and its dependencies
// from there first. Null when it cannot be loaded from there.
HMODULE LoadSystemLibrary(const char* name);

// KERNEL32's SetDefaultDllDirectories; null where Windows lacks it. Where it exists,
// LoadLibraryExA takes the LOAD_LIBRARY_SEARCH_* flags too: both came with Windows 8
// and with the same update to Windows 7 (KB2533623).
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
SetDefaultDllDirectoriesFunction FindSetDefaultDllDirectories();
