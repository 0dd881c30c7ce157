#include "launcher/entry_point.h"

#include "host/windows/fatal_failure_report.h"
#include "host/windows/windows_host.h"

unsigned RunProgram(ProgramBody body) {
    InstallFatalFailureReport();
    InitParameters();
    body(WindowsHostOperations());
    return 0;
}
