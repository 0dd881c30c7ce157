#include "host/windows/started_process.h"

#include "host/windows/windows_host.h"

namespace {

RunReport FailedAt(RunReport report, DWORD error) {
    report.error = error;
    report.errorText = SystemErrorText(error);
    return report;
}

}  // namespace

RunReport StartFailed(DWORD error) {
    return FailedAt(RunReport{}, error);
}

RunReport WaitedFor(HANDLE process) {
    RunReport report;
    report.started = true;
    DWORD exitCode = 0;
    if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process, &exitCode)) {
        return FailedAt(report, GetLastError());
    }
    report.ended = true;
    report.exitCode = exitCode;
    return report;
}
