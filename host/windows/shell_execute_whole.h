#pragma once
// The shell's start, with a command line of any length handed over whole: a line that
// the ANSI call carries goes to ShellExecuteExA, as every start as administrator has
// always gone; a longer one (rules/build_command_line.h) to ShellExecuteExW, its texts
// converted as the ANSI call converts them.

// clang-format off
#include "host/windows/windows_api.h"
#include <shellapi.h>
// clang-format on

using ShellExecuteExFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOA*);
using ShellExecuteExWideFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);

// Whether the line the shell builds from `info` (the file in quotes, one blank, the
// parameters) is one the ANSI call carries.
bool ShellLineCarriedByAnsiCall(const SHELLEXECUTEINFOA& info);
// Whether that line, in UTF-16, is one Windows holds (rules/build_command_line.h).
bool ShellLineHeldByWindows(const SHELLEXECUTEINFOA& info);

// Starts what `info` says, by the call that carries its line whole, and fills in its
// hProcess and hInstApp. Reads of `info` only the fields the launcher sets: the mask,
// the window, the verb, the file, the parameters, the directory, the show state, the
// hot key and the monitor. False, with the last error set, when the start failed or the
// call that is needed is missing (`wide` null).
BOOL ShellExecuteWhole(ShellExecuteExFunction ansi, ShellExecuteExWideFunction wide,
                       SHELLEXECUTEINFOA& info);
