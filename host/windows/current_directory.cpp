// CurrentDirectory: the process's current directory, asked afresh in its wide form, read
// whole however long, and converted by ansi_text.h, so no path is ever built on a cut
// directory or on a look-alike of its name. CurrentDirectoryLacking tells whether that
// conversion had to put "?" for a character the code page lacks.

#include "host/windows/ansi_text.h"
#include "host/windows/whole_text.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

namespace {

// Stands for the current directory when Windows cannot tell it: every path built on
// it stays in the process's current directory, never the root of the drive.
constexpr const char* kCurrentDirectoryFallback = ".";

AnsiText CurrentDirectoryText() {
    std::wstring directory;
    if (!ReadWholeText(
            [](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); },
            directory)) {
        return AnsiText{kCurrentDirectoryFallback};
    }
    return AnsiTextOf(directory);
}

}  // namespace

std::string WindowsCurrentDirectory(void*) {
    return CurrentDirectoryText().bytes;
}

unsigned WindowsCurrentDirectoryLacking(void*) {
    return CurrentDirectoryText().exact ? 0 : GetACP();
}
