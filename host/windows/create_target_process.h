#pragma once
// The ordinary start's Windows calls, on their own so that a test-only build can put
// another answer in their place (tests/e2e/variants/).

#include "host/windows/windows_api.h"

// CreateProcessA of `commandLine` (writable, zero-terminated) with the launcher's
// environment and current directory, inheriting no handle, at normal priority, shown
// as `startup` says. False, with the error for GetLastError, when nothing was started.
bool CreateTargetProcess(char* commandLine, STARTUPINFOA& startup, PROCESS_INFORMATION& process);

// The same over CreateProcessW, started in `directory` (the launcher's own where null): the
// start of a program whose path or command line is too long for the ANSI call. `program`
// names the file to start where the command line's first word does not (null there).
bool CreateTargetProcessIn(const wchar_t* program, wchar_t* commandLine, const wchar_t* directory,
                           STARTUPINFOW& startup, PROCESS_INFORMATION& process);
