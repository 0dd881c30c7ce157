#include "host/windows/started_process.h"

#include <utility>

#include "host/windows/wide_path.h"
#include "host/windows/windows_host.h"
#include "rules/build_command_line.h"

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

RunReport LineTooLong(bool ansiCall) {
    RunReport report = StartFailed(ERROR_INVALID_PARAMETER);
    report.wideLine = !ansiCall;
    report.lineTooLong = true;
    return report;
}

bool LineHeldByWindows(const std::string& line) {
    // A character takes no more UTF-16 units than bytes, so a line within the limit in
    // bytes is within it in units.
    return HeldByWindows(line.size()) || HeldByWindows(WideAsAnsiCallsConvert(line).size());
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
