#include "host/windows/fatal_failure_report.h"

#include <cstdint>
#include <exception>
#include <new>

#include "host/fatal_failure_text.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

namespace {

LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* exception) {
    ReportFatalFailure(exception->ExceptionRecord->ExceptionAddress);
}

// Without this, a failed allocation would throw std::bad_alloc and end in the C++
// runtime's abort; the failing code is the caller of the allocation.
void ReportExhaustedMemory() {
    ReportFatalFailure(__builtin_return_address(0));
}

void ReportEscapedException() {
    ReportFatalFailure(__builtin_return_address(0));
}

}  // namespace

void InstallFatalFailureReport() {
    SetUnhandledExceptionFilter(ReportUnhandledException);
    std::set_new_handler(ReportExhaustedMemory);
    std::set_terminate(ReportEscapedException);
}

void ReportFatalFailure(const void* address) {
    char text[kFatalFailureTextCapacity];
    FormatFatalFailureText(reinterpret_cast<std::uintptr_t>(address),
                           static_cast<int>(sizeof(void*) * 2), text);
    ShowWindowsMessageBox(text, "Error", MB_OK);
    ExitProcess(kFatalFailureExitCode);
}
