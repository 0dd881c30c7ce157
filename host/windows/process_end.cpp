// Ends the process with the given exit code.

#include "host/windows/process_end.h"

#include "host/windows/windows_api.h"

void EndProcess(unsigned exitCode) {
    ExitProcess(exitCode);
}
