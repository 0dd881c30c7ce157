// RestrictDllSearch and LoadSystemLibrary, over SetDefaultDllDirectories where Windows
// has it, and over SetDllDirectoryA and full System32 paths where it does not.
// A test-only build replaces this file (tests/e2e/variants/default_dll_search.cpp).

#include "host/windows/dll_search.h"

#include <string>

#include "host/windows/whole_text.h"
#include "host/windows/windows_host.h"

namespace {

bool SystemSearchFlagsKnown() {
    static const bool known = FindSetDefaultDllDirectories() != nullptr;
    return known;
}

// Empty when Windows cannot tell it.
std::string SystemDirectory() {
    std::string directory;
    ReadWholeText([](char* buffer, DWORD size) { return GetSystemDirectoryA(buffer, size); },
                  directory);
    return directory;
}

}  // namespace

void RestrictDllSearch() {
    const SetDefaultDllDirectoriesFunction setDefaultDllDirectories =
        FindSetDefaultDllDirectories();
    if (setDefaultDllDirectories != nullptr &&
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        return;
    }
    // The empty text takes the current directory out of the search order.
    SetDllDirectoryA("");
}

HMODULE LoadSystemLibrary(const char* name) {
    if (SystemSearchFlagsKnown()) {
        return LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    // A full path names the one file; the altered search order looks for the DLL's own
    // dependencies in its folder, System32, first.
    const std::string directory = SystemDirectory();
    if (directory.empty()) {
        return nullptr;
    }
    const std::string path = directory + "\\" + name;
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
