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

// This process's standard output and error, as it was started with them.
HANDLE StandardHandle(DWORD which) {
    static const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    static const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    return which == STD_ERROR_HANDLE ? error : output;
}

void WriteLine(const std::string& line, DWORD which = STD_OUTPUT_HANDLE) {
    const HANDLE output = StandardHandle(which);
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

void KeepStandardHandlesToThisProcess() {
    OutputLock();
    StandardHandle(STD_OUTPUT_HANDLE);
    for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        SetStdHandle(which, nullptr);
    }
}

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
