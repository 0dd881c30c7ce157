// EndProcess: ends the process with the given exit code.

#include "host/windows/windows_host.h"

#include "host/windows/windows_api.h"

void EndProcess(unsigned exitCode) {
    ExitProcess(exitCode);
}
