#pragma once
// What both starts report once Windows has answered: a start that failed, or a process
// that started and was waited for.

#include "host/run_report.h"
#include "host/windows/windows_api.h"

// Nothing started, for `error`, with the system's text for it; the rest as `tried` says
// (the form of a long path that was tried).
RunReport StartFailed(DWORD error, RunReport tried = {});

// `process` started: waited for without a time limit, then its exit code read. Ended,
// with the exit code, or, when the wait or the query failed, the error and its text; the
// rest as `started` says (the form of a long path it was started by). Does not close the
// handle.
RunReport WaitedFor(HANDLE process, RunReport started = {});
