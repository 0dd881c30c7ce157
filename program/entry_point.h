#pragma once
// The program's start: restricts the DLL search to System32, installs the fatal failure
// report, builds the parameter table, then runs `body` against the Windows host.
// Returns the exit code, 0; a fatal failure never comes back here (it ends the process
// with 217).

#include "host/host_operations.h"

using ProgramBody = void (*)(const HostOperations& host);

unsigned RunProgram(ProgramBody body);
