// FindSetDefaultDllDirectories: looked up rather than imported, so that a Windows 7
// without the update that brought it still starts the program.

#include "host/windows/dll_search.h"
#include "host/windows/function_by_name.h"

SetDefaultDllDirectoriesFunction FindSetDefaultDllDirectories() {
    return KernelFunction<SetDefaultDllDirectoriesFunction>("SetDefaultDllDirectories");
}
