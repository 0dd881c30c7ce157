// The C++ runtime's own failure paths, taken over by the fatal failure report. Linked
// into the programs built on the launcher's entry point (launcher.exe, and the test
// program that fails on purpose through it); other test programs keep the runtime's.
//
// The standard library reports a failure it cannot handle (a length beyond max_size,
// an allocation size that cannot be, an index out of range) by calling one of the
// std::__throw_* functions, and an escaped exception ends in the default terminate
// handler. The runtime's versions throw and then print a demangled message, which links
// the exception classes, a second std::string implementation and the demangler: well
// over half of the program. The launcher handles none of these failures, so each one
// shows the fatal failure report at its caller and ends the process with 217, as an
// escaped exception would have after unwinding. Defining them here keeps the linker
// from taking the runtime's versions; if a new use needs one not defined here, the
// runtime's whole set comes back and the link fails on the duplicates, loudly.

#include <cstdlib>
#include <new>

#include "host/windows/fatal_failure_report.h"

#define LAUNCHER_REPORT_AT_CALLER ReportFatalFailure(__builtin_return_address(0))

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() { LAUNCHER_REPORT_AT_CALLER; }

}  // namespace __gnu_cxx

namespace std {

[[noreturn]] void __throw_bad_alloc() { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_bad_array_new_length() { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_bad_cast() { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_bad_exception() { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_bad_typeid() { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_domain_error(const char*) { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_invalid_argument(const char*) { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_length_error(const char*) { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_logic_error(const char*) { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_out_of_range(const char*) { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_overflow_error(const char*) { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_range_error(const char*) { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_runtime_error(const char*) { LAUNCHER_REPORT_AT_CALLER; }
[[noreturn]] void __throw_underflow_error(const char*) { LAUNCHER_REPORT_AT_CALLER; }

}  // namespace std

// Allocation as the language describes it, less the exception: while memory cannot be
// had, the installed new handler runs (the fatal failure report, which never returns);
// with none installed yet, the report is shown at once. The runtime's own version
// would link the whole exception machinery for its std::bad_alloc.
void* operator new(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size != 0 ? size : 1)) {
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            LAUNCHER_REPORT_AT_CALLER;
        }
        handler();
    }
}
