// RunAndWait: starts the program with the launcher's environment and current directory,
// inheriting no handle, shown the way the launcher itself was asked to show its program,
// waits for it without a time limit and closes both handles. A start that fails returns
// at once and shows nothing. What Windows answered goes back in the report: the error
// and its text when the start or the wait failed, else the program's exit code.

#include "host/windows/owned_handle.h"
#include "host/windows/startup_record.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/build_command_line.h"

namespace {

RunReport FailedAt(RunReport report, DWORD error) {
    report.error = error;
    report.errorText = SystemErrorText(error);
    return report;
}

}  // namespace

RunReport WindowsRunAndWait(void*, const std::string& path, const std::string& arguments) {
    RunReport report;
    STARTUPINFOA startup = TargetStartupInfo();
    PROCESS_INFORMATION process{};
    // CreateProcessA may write into the command line, so it gets a writable copy.
    std::string commandLine = BuildCommandLine(path, arguments);
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process)) {
        return FailedAt(report, GetLastError());
    }
    report.started = true;
    // Declared thread first: the process handle is closed first, then the thread's.
    const OwnedHandle thread(process.hThread);
    const OwnedHandle started(process.hProcess);
    DWORD exitCode = 0;
    if (WaitForSingleObject(started.get(), INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(started.get(), &exitCode)) {
        return FailedAt(report, GetLastError());
    }
    report.ended = true;
    report.exitCode = exitCode;
    return report;
}
