#pragma once
// The ordinary start's one Windows call, on its own so that a test-only build can put
// another answer in its place (tests/e2e/variants/).

#include "host/windows/windows_api.h"

// CreateProcessA of `commandLine` (writable, zero-terminated) with the launcher's
// environment and current directory, inheriting no handle, at normal priority, shown
// as `startup` says. False, with the error for GetLastError, when nothing was started.
bool CreateTargetProcess(char* commandLine, STARTUPINFOA& startup, PROCESS_INFORMATION& process);
