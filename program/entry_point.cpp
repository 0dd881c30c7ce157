#include "program/entry_point.h"

#include "host/windows/fatal_failure_report.h"
#include "host/windows/windows_host.h"

unsigned RunProgram(ProgramBody body) {
    // First: the report shows a box, and a box loads DLLs.
    RestrictDllSearch();
    InstallFatalFailureReport();
    InitParameters();
    body(WindowsHostOperations());
    return 0;
}
