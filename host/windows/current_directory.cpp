// CurrentDirectory: the process's current directory, asked afresh and read whole,
// however long, so no path is ever built on a cut directory.

#include "host/windows/whole_text.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

namespace {

// Stands for the current directory when Windows cannot tell it: every path built on
// it stays in the process's current directory, never the root of the drive.
constexpr const char* kCurrentDirectoryFallback = ".";

}  // namespace

std::string WindowsCurrentDirectory(void*) {
    std::string directory;
    if (ReadWholeText([](char* buffer, DWORD size) { return GetCurrentDirectoryA(size, buffer); },
                      directory)) {
        return directory;
    }
    return kCurrentDirectoryFallback;
}
