#pragma once
// The start as administrator with the shell's functions given, so that a test can stand in
// for the shell and see what it is handed. WindowsRunElevatedAndWait (windows_host.h)
// binds them from SHELL32 and OLE32 and calls this with the launcher's own start-up record.

#include <string>

#include "host/run_report.h"
#include "host/windows/shell_execute_whole.h"
#include "rules/startup_record.h"

using CoInitializeExFunction = HRESULT(WINAPI*)(void*, DWORD);
using CoUninitializeFunction = void(WINAPI*)();

struct ShellFunctions {
    ShellExecuteExFunction shellExecuteEx = nullptr;
    DWORD bindError = 0;  // why shellExecuteEx is null
    ShellExecuteExWideFunction shellExecuteExWide = nullptr;  // for a line past the ANSI one's
    CoInitializeExFunction coInitializeEx = nullptr;  // null: the shell is called without COM
    CoUninitializeFunction coUninitialize = nullptr;
};

// Starts `path` through `shell` in the form this Windows takes (program_path_form.h), in
// `directory`, shown as `shown` says, and waits for it.
RunReport RunElevatedWith(const ShellFunctions& shell, const ShellShowRecord& shown,
                          const std::string& path, const std::string& arguments,
                          const std::string& directory);
