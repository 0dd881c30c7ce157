#include "host/windows/fatal_failure_report.h"

#include <cstdint>
#include <exception>
#include <new>

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/fatal_failure_text.h"

namespace {

LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* exception) {
    ReportFatalFailure(exception->ExceptionRecord->ExceptionAddress);
}

// Without this, a failed allocation would throw std::bad_alloc and end in the C++
// runtime's abort. The address reported is the allocation's, where memory ran out.
void ReportExhaustedMemory() {
    ReportFatalFailure(__builtin_return_address(0));
}

// Built without exceptions, as in the shipped program, no C++ exception can escape:
// there the runtime's default terminate handler is the report itself
// (runtime_failure_hooks.cpp), and std::set_terminate would link the exception
// machinery back in.
#if defined(__cpp_exceptions)
void ReportEscapedException() {
    ReportFatalFailure(__builtin_return_address(0));
}
#endif

}  // namespace

void InstallFatalFailureReport() {
    SetUnhandledExceptionFilter(ReportUnhandledException);
    std::set_new_handler(ReportExhaustedMemory);
#if defined(__cpp_exceptions)
    std::set_terminate(ReportEscapedException);
#endif
}

void ReportFatalFailure(const void* address) {
    char text[kFatalFailureTextCapacity];
    FormatFatalFailureText(reinterpret_cast<std::uintptr_t>(address),
                           static_cast<int>(sizeof(void*) * 2), text);
    ShowMessageBoxFromStorage(text, "Error", MB_OK);
    ExitProcess(kFatalFailureExitCode);
}
