#pragma once
// What both starts report once Windows has answered: a start that failed, or a process
// that started and was waited for.

#include <string>

#include "host/run_report.h"
#include "host/windows/windows_api.h"

// Nothing started, for `error`, with the system's text for it; the rest as `tried` says
// (the form of a long path that was tried).
RunReport StartFailed(DWORD error, RunReport tried = {});

// Nothing started: the command line, in UTF-16, is longer than Windows holds. Handed to
// Windows it would have gone by the ANSI call where `ansiCall` says so, else by the wide
// one (wideLine).
RunReport LineTooLong(bool ansiCall);

// Whether Windows holds `line` (bytes of the process's code page) as a command line: at
// most kLongestWindowsLine UTF-16 units (rules/build_command_line.h), counted as the ANSI
// calls convert it, at any byte length.
bool LineHeldByWindows(const std::string& line);

// `process` started: waited for without a time limit, then its exit code read. Ended,
// with the exit code, or, when the wait or the query failed, the error and its text; the
// rest as `started` says (the form of a long path it was started by). Does not close the
// handle.
RunReport WaitedFor(HANDLE process, RunReport started = {});
