// For a test-only variant of a program built on the launcher's entry point: the program
// as it runs on a Windows 7 without the update that brought SetDefaultDllDirectories
// (KB2533623), so that the way the launcher keeps planted DLLs out there is tested too.

#include "host/windows/dll_search.h"

SetDefaultDllDirectoriesFunction FindSetDefaultDllDirectories() {
    return nullptr;
}
