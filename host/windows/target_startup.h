#pragma once
// The start-up record the target is started with: zeroed but for what the launcher's own
// start-up information says about how to show the program (host/startup_record.h).

#include "host/startup_record.h"
#include "host/windows/windows_api.h"

// The launcher's own start-up information, as the rules take it.
StartupRecord OwnStartupRecord();

STARTUPINFOA TargetStartupInfo();
