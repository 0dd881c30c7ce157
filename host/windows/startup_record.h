#pragma once
// The start-up record the target is started with: zeroed but for what the launcher's own
// start-up information says about how to show the program (rules/startup_record.h).

#include "host/windows/windows_api.h"
#include "rules/startup_record.h"

// The launcher's own start-up information, as the rules take it.
StartupRecord OwnStartupRecord();

STARTUPINFOA TargetStartupInfo();

// The same record for the wide start, its title the same one as the wide call gives it.
STARTUPINFOW TargetStartupInfoWide();
