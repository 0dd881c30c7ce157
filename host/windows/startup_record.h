#pragma once
// The start-up record the target is started with: zeroed but for what the launcher's own
// start-up information says about how to show the program (rules/startup_record.h). The
// launcher's record is read in its wide form, so the link name or application id is the
// exact one, never Windows' best-fit copy of it in the ANSI code page.

#include "host/windows/windows_api.h"
#include "rules/startup_record.h"

// The launcher's own start-up information, as the rules take it. Its title is the wide
// title in the process's code page where every character of it has its own form there;
// null where one has none (the wide start then hands the target the wide title).
StartupRecord OwnStartupRecord();

// Whether the target is handed a title (a link name or an application id) that the
// process's code page cannot write exactly: then only the wide start hands it on whole.
bool TargetTitleNeedsWideCall();

STARTUPINFOA TargetStartupInfo();

// The same record for the wide start, its title the launcher's own wide one.
STARTUPINFOW TargetStartupInfoWide();
