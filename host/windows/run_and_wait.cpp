// RunAndWait: starts the program with the launcher's environment and current directory,
// inheriting no handle, shown the way the launcher itself was asked to show its program,
// waits for it without a time limit and closes both handles. A start that fails returns
// at once and shows nothing. What Windows answered goes back in the report: the error
// and its text when the start or the wait failed, else the program's exit code.

#include "host/windows/create_target_process.h"
#include "host/windows/owned_handle.h"
#include "host/windows/started_process.h"
#include "host/windows/startup_record.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/build_command_line.h"

RunReport WindowsRunAndWait(void*, const std::string& path, const std::string& arguments) {
    STARTUPINFOA startup = TargetStartupInfo();
    PROCESS_INFORMATION process{};
    // CreateProcessA may write into the command line, so it gets a writable copy.
    std::string commandLine = BuildCommandLine(path, arguments);
    if (!CreateTargetProcess(commandLine.data(), startup, process)) {
        return StartFailed(GetLastError());
    }
    // Declared thread first: the process handle is closed first, then the thread's.
    const OwnedHandle thread(process.hThread);
    const OwnedHandle started(process.hProcess);
    return WaitedFor(started.get());
}
