// CreateTargetProcess and CreateTargetProcessIn over CreateProcessA and CreateProcessW.
// A test-only build replaces this file (tests/e2e/variants/elevation_required.cpp).

#include "host/windows/create_target_process.h"

bool CreateTargetProcess(char* commandLine, STARTUPINFOA& startup, PROCESS_INFORMATION& process) {
    return CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                          nullptr, nullptr, &startup, &process) != FALSE;
}

bool CreateTargetProcessIn(const wchar_t* program, wchar_t* commandLine, const wchar_t* directory,
                           STARTUPINFOW& startup, PROCESS_INFORMATION& process) {
    return CreateProcessW(program, commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                          nullptr, directory, &startup, &process) != FALSE;
}
