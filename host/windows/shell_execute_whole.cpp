/*
 * Measures the command line the shell would build from the ANSI record and picks the call by that
 * length. For the wide call the record is converted field by field and the results are copied
 * back, so the caller reads one record either way. ShellExecuteWhole does not test the upper limit
 * itself: ShellLineHeldByWindows has to be asked before it.
 */
#include "host/windows/shell_execute_whole.h"

#include <cstring>
#include <string>

#include "host/windows/wide_path.h"
#include "rules/build_command_line.h"

namespace {

std::wstring WideField(const char* text) {
    return WideAsAnsiCallsConvert(text != nullptr ? text : "");
}

// Null stays null: the shell reads a missing field otherwise than an empty one.
const wchar_t* FieldOf(const char* text, const std::wstring& wide) {
    return text != nullptr ? wide.c_str() : nullptr;
}

}  // namespace

bool ShellLineCarriedByAnsiCall(const SHELLEXECUTEINFOA& info) {
    // The 3 is two quotes and a blank: a file of 10 bytes with 5 of parameters counts 18; a null
    // field counts 0.
    return CarriedByAnsiCall((info.lpFile ? std::strlen(info.lpFile) : 0) + 3 +
                             (info.lpParameters ? std::strlen(info.lpParameters) : 0));
}

bool ShellLineHeldByWindows(const SHELLEXECUTEINFOA& info) {
    return HeldByWindows(WideField(info.lpFile).size() + 3 +
                         WideField(info.lpParameters).size());
}

BOOL ShellExecuteWhole(ShellExecuteExFunction ansi, ShellExecuteExWideFunction wide,
                       SHELLEXECUTEINFOA& info) {
    if (ShellLineCarriedByAnsiCall(info)) {
        return ansi(&info);
    }
    if (wide == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    // These strings own the text wideInfo points into, so they must outlive the wide call.
    const std::wstring verb = WideField(info.lpVerb);
    const std::wstring file = WideField(info.lpFile);
    const std::wstring parameters = WideField(info.lpParameters);
    const std::wstring directory = WideField(info.lpDirectory);
    SHELLEXECUTEINFOW wideInfo{};
    wideInfo.cbSize = sizeof(wideInfo);
    wideInfo.fMask = info.fMask;
    wideInfo.hwnd = info.hwnd;
    wideInfo.lpVerb = FieldOf(info.lpVerb, verb);
    wideInfo.lpFile = FieldOf(info.lpFile, file);
    wideInfo.lpParameters = FieldOf(info.lpParameters, parameters);
    wideInfo.lpDirectory = FieldOf(info.lpDirectory, directory);
    wideInfo.nShow = info.nShow;
    wideInfo.dwHotKey = info.dwHotKey;
    wideInfo.hMonitor = info.hMonitor;
    const BOOL started = wide(&wideInfo);
    // The caller waits on the handle in its own record, which the wide call never saw.
    info.hProcess = wideInfo.hProcess;
    info.hInstApp = wideInfo.hInstApp;
    return started;
}
