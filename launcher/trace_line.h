#pragma once
// The launcher's trace, for the people who deploy it: one line for each decision, handed
// to the host's Trace operation (a debug string on Windows, which no user sees). Every
// line begins with "launcher: " and says what was decided; where the decision rests on
// a value (a path, an environment value, a command line, a system text), the line ends
// with ": " and that value as TraceShown shows it. Nothing the launcher does depends on
// the trace.

#include <cstddef>
#include <string>
#include <string_view>

#include "host/host_operations.h"

inline constexpr std::string_view kTracePrefix = "launcher: ";

// Enough for any command line that Windows can start whole; small enough that a
// debugger, which learns a debug string's length as a 16-bit count, gets every line.
inline constexpr std::size_t kTraceValueLimit = 32768;

// `value` as a line shows it: each control byte (0x00..0x1F and 0x7F) as \xNN with two
// upper-case hexadecimal digits, so a line feed inside a value cannot end the line; every
// other character as it is. When that would take more than kTraceValueLimit bytes, the
// line shows what fits, whole escapes and whole characters only, and then
// " [cut: N bytes in all]".
//
// A value too long to copy whole may be passed as its beginning, at least its first
// kTraceValueLimit bytes, with `wholeLength` the length of all of it.
std::string TraceShown(std::string_view value, const TextEncoding& encoding,
                       std::size_t wholeLength);
std::string TraceShown(std::string_view value, const TextEncoding& encoding);

// "launcher: " and `what`; with a value, then ": " and the value shown.
std::string TraceLine(std::string_view what);
std::string TraceLine(std::string_view what, std::string_view value, const TextEncoding& encoding);

// The same lines, handed to the host; a value is shown in the host's encoding.
void Trace(const HostOperations& host, std::string_view what);
void Trace(const HostOperations& host, std::string_view what, std::string_view value);
void Trace(const HostOperations& host, std::string_view what, std::string_view value,
           std::size_t wholeLength);
