#include "tools/launcher-trace/windows/console_output.h"

#include "tools/launcher-trace/utf16_text.h"
#include "tools/launcher-trace/windows/windows_calls.h"

namespace {

CRITICAL_SECTION* OutputLock() {
    static CRITICAL_SECTION lock;
    static const bool ready = (InitializeCriticalSection(&lock), true);
    (void)ready;
    return &lock;
}

void WriteLine(const std::string& line, DWORD which = STD_OUTPUT_HANDLE) {
    const HANDLE output = GetStdHandle(which);
    DWORD mode = 0;
    if (GetConsoleMode(output, &mode)) {
        const std::u16string wide = Utf16Of(line + "\r\n");
        DWORD written = 0;
        WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    const std::string bytes = line + "\r\n";
    DWORD written = 0;
    WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

void PrintLine(const std::string& line) {
    EnterCriticalSection(OutputLock());
    WriteLine(line);
    LeaveCriticalSection(OutputLock());
}

void PrintErrorLine(const std::string& line) {
    EnterCriticalSection(OutputLock());
    WriteLine(line, STD_ERROR_HANDLE);
    LeaveCriticalSection(OutputLock());
}

void PrintLastLine(const std::string& line, unsigned int exitCode) {
    EnterCriticalSection(OutputLock());
    WriteLine(line);
    ExitProcess(exitCode);
}
