// CreateTargetProcess over CreateProcessA. A test-only build replaces this file.

#include "host/windows/create_target_process.h"

bool CreateTargetProcess(char* commandLine, STARTUPINFOA& startup, PROCESS_INFORMATION& process) {
    return CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                          nullptr, nullptr, &startup, &process) != FALSE;
}
