// FindSetDefaultDllDirectories: looked up rather than imported, so that a Windows 7
// without the update that brought it still starts the program.
// A test-only build replaces this file (tests/e2e/variants/without_default_dll_directories.cpp).

#include "host/windows/dll_search.h"
#include "host/windows/function_by_name.h"

SetDefaultDllDirectoriesFunction FindSetDefaultDllDirectories() {
    return KernelFunction<SetDefaultDllDirectoriesFunction>("SetDefaultDllDirectories");
}
