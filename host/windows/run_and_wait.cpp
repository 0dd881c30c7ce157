// RunAndWait: starts the program with the launcher's environment and current directory,
// inheriting no handle, shown the way the launcher itself was asked to show its program,
// waits for it without a time limit and closes both handles. A start that fails returns
// at once and shows nothing.

#include "host/build_command_line.h"
#include "host/windows/owned_handle.h"
#include "host/windows/target_startup.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

void WindowsRunAndWait(const std::string& path, const std::string& arguments) {
    STARTUPINFOA startup = TargetStartupInfo();
    PROCESS_INFORMATION process{};
    // CreateProcessA may write into the command line, so it gets a writable copy.
    std::string commandLine = BuildCommandLine(path, arguments);
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process)) {
        return;
    }
    // Declared thread first: the process handle is closed first, then the thread's.
    const OwnedHandle thread(process.hThread);
    const OwnedHandle started(process.hProcess);
    WaitForSingleObject(started.get(), INFINITE);
}
