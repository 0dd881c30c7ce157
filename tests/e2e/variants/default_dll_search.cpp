// For a test-only variant of a program built on the launcher's entry point: the DLL
// search left as Windows sets it, and system DLLs loaded by that search, as a program
// without host/windows/dll_search.cpp would have them. It shows that a planted DLL runs
// without the restriction, so the tests that find it never running prove something.

#include "host/windows/dll_search.h"

void RestrictDllSearch() {}

HMODULE LoadSystemLibrary(const char* name) {
    return LoadLibraryA(name);
}
