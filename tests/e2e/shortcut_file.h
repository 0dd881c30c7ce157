#pragma once
// Shortcuts for the tests: a .lnk made through the shell's own interface (IShellLinkW,
// saved through IPersistFile) and opened as Explorer opens one.

#include <string>

#include "host/windows/windows_api.h"
// After <windows.h>, which it needs.
#include <objbase.h>

// COM on this thread, apartment-threaded as the shell asks of its callers, for the
// scope's life.
struct ComApartment {
    ComApartment()
        : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(result)) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    HRESULT result;
};

// One variable of this process's environment, which the shell hands on to what it
// starts, set for the scope's life.
struct EnvironmentEntry {
    EnvironmentEntry(const char* variable, const char* value) : name(variable) {
        SetEnvironmentVariableA(name, value);
    }
    ~EnvironmentEntry() { SetEnvironmentVariableA(name, nullptr); }
    EnvironmentEntry(const EnvironmentEntry&) = delete;
    EnvironmentEntry& operator=(const EnvironmentEntry&) = delete;

    const char* name;
};

struct Shortcut {
    std::string target;
    std::string startIn;
    std::string arguments;
    int run = SW_SHOWNORMAL;  // the Run setting, as a show command
};

// "<call> failed: 0x<result>", for a failure message.
std::string Failed(const char* call, HRESULT result);

// Empty when `shortcut` was saved at `linkPath`; else which call failed.
std::string SaveShortcut(const Shortcut& shortcut, const std::string& linkPath);

// The Run setting of the shortcut at `linkPath` as the shell's own interface reads it
// back (IShellLinkW::GetShowCmd after IPersistFile::Load); 0 when it cannot be read.
int RunSettingReadBack(const std::string& linkPath);

struct ShellRun {
    std::string failure;  // empty when the shell started a process that ended in time
    DWORD exitCode = 0;
    bool handleFromShell = false;  // else it was found as this process's child
};

// Opens `linkPath` as Explorer opens a shortcut, and waits for the process the shell
// started, `program`; one that outlives the bound is stopped. Wine's shell opens a
// shortcut through the link's own context menu, which starts the program and gives no
// handle back: there the program is found as this process's child while it runs.
ShellRun OpenThroughTheShell(const std::string& linkPath, const std::string& program);

// Whether two spellings of existing paths name one file: each made long, compared
// without regard to case.
bool NamesTheSameFile(const std::string& a, const std::string& b);
