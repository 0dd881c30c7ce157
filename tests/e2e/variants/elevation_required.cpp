// For a test-only variant of the launcher: every ordinary start answers as Windows does
// for a program that asks to run as administrator, started by a program that does not
// (error 740, ERROR_ELEVATION_REQUIRED), and starts nothing, whatever the form of its
// path. Wine starts such a program without asking, so only this build takes the start as
// administrator under Wine.

#include "host/run_report.h"
#include "host/windows/create_target_process.h"

bool CreateTargetProcess(char*, STARTUPINFOA&, PROCESS_INFORMATION&) {
    SetLastError(kErrorElevationRequired);
    return false;
}

bool CreateTargetProcessIn(const wchar_t*, wchar_t*, const wchar_t*, STARTUPINFOW&,
                           PROCESS_INFORMATION&) {
    SetLastError(kErrorElevationRequired);
    return false;
}
