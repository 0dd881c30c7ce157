// RegularFileExists: asks Windows afresh for the path's attributes and keeps nothing.

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

bool WindowsRegularFileExists(void*, const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
