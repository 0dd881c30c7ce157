// FindSetDefaultDllDirectories: looked up rather than imported, so that a Windows 7
// without the update that brought it still starts the program.

#include "host/windows/dll_search.h"

SetDefaultDllDirectoriesFunction FindSetDefaultDllDirectories() {
    HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    if (kernel32 == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
}
