#pragma once
// A program started by the form of its path that this Windows takes (the rule in
// rules/program_path_form.h): within the ANSI limit the path as it is, in the launcher's
// own current directory, exactly as every start has always been made; beyond it the
// whole path, and when Windows refuses that for its length (or, for the start as
// administrator, for any reason but the person's decline), the short form of the same
// file, with the current directory given whole, since a program started by its short
// form in a long folder it only inherits does not start. The call that hands a form to
// Windows is the caller's (CreateProcessA, or a start that asks for elevation).

#include <string>

#include "host/run_report.h"
#include "host/windows/windows_api.h"
#include "rules/program_path_form.h"

// Hands `program` (bytes of the process's code page: the path, or its short form) to
// Windows with `directory` as the program's current directory (null: the launcher's
// own). Answers 0 when the program started, else the Windows error.
using StartCall = DWORD (*)(void* context, const std::string& program, const char* directory);

// Tries the forms of `path` in turn with `start`, until one starts or none is left; a
// refusal leads on to the next form where `leadsOn` says so (rules/program_path_form.h).
// The report says whether the program started and, when it did not, the last error
// (without its text); for a path beyond the limit, its length, the short form started
// by, the whole path's refusal before it (with its text), and whether this Windows takes
// no form of it: the whole path refused as `leadsOn` says, and no short form that fits,
// or one refused in that way too.
RunReport StartInFittingForm(const std::string& path, StartCall start, void* context,
                             LeadsOnRule leadsOn = RefusedForLength);
