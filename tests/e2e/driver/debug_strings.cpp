#include "tests/e2e/driver/debug_strings.h"

namespace {

// The breakpoint that a 32-bit program stops at under a 64-bit debugger; the headers
// lack its name.
constexpr DWORD kWow64Breakpoint = 0x4000001F;

// The length that Windows gives counts the terminating zero.
std::string DebugStringOf(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
    std::string bytes(info.nDebugStringLength, '\0');
    SIZE_T read = 0;
    ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), bytes.size(), &read);
    bytes.resize(read);
    if (!bytes.empty() && bytes.back() == '\0') {
        bytes.pop_back();
    }
    return bytes;
}

void CloseFile(HANDLE file) {
    if (file != nullptr) {
        CloseHandle(file);
    }
}

}  // namespace

std::vector<std::string> DebugStringsUntilEnd(HANDLE process) {
    std::vector<std::string> strings;
    for (;;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, INFINITE)) {
            return strings;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            CloseFile(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            CloseFile(event.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT:
            strings.push_back(DebugStringOf(process, event.u.DebugString));
            break;
        case EXCEPTION_DEBUG_EVENT: {
            // The loader's breakpoint is the debugger's own; every other exception goes
            // back to the program, which handles it as it would without a debugger.
            const DWORD code = event.u.Exception.ExceptionRecord.ExceptionCode;
            if (code != EXCEPTION_BREAKPOINT && code != kWow64Breakpoint) {
                status = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        }
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
            return strings;
        }
    }
}
