#pragma once
// The report of a failure the launcher does not handle: an exception that reaches no
// handler (an invalid memory access, for one), exhausted memory, or a C++ exception
// that escapes. Each shows one modal box with no owner window, the caption "Error",
// style 0 and the text "An unhandled exception occurred at $<address>", then ends the
// process with exit code 217. It never returns to the failing code.

inline constexpr unsigned kFatalFailureExitCode = 217;

// Installs the report for unhandled exceptions, failed allocations and escaped C++
// exceptions. Called first thing at start-up.
void InstallFatalFailureReport();

// Shows the report for the failing code address and ends the process.
[[noreturn]] void ReportFatalFailure(const void* address);
