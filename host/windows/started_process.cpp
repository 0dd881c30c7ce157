/*
 * Completes the report handed in, so what it already says of the path's form survives both a
 * failed start and a finished wait.
 */
#include "host/windows/started_process.h"

#include <utility>

#include "host/windows/windows_host.h"

namespace {

RunReport FailedAt(RunReport report, DWORD error) {
    report.error = error;
    report.errorText = SystemErrorText(error);
    return report;
}

}  // namespace

RunReport StartFailed(DWORD error, RunReport tried) {
    tried.started = false;
    return FailedAt(std::move(tried), error);
}

RunReport WaitedFor(HANDLE process, RunReport started) {
    RunReport report = std::move(started);
    report.started = true;
    DWORD exitCode = 0;
    // The exit code is asked for only after a successful wait, so the last error belongs to
    // whichever call failed.
    if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process, &exitCode)) {
        return FailedAt(report, GetLastError());
    }
    report.ended = true;
    report.exitCode = exitCode;
    return report;
}
