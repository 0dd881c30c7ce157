// RunElevatedAndWait: has the shell start the program as administrator (the verb
// "runas", which brings up the Windows prompt), in the directory given, shown the way the
// launcher itself was asked to show its program; then waits for it without a time limit
// and closes its handle. The shell shows no error box of its own (SEE_MASK_FLAG_NO_UI):
// a start declined at the prompt or failed otherwise returns at once and shows nothing.
// SHELL32 and OLE32 are loaded from System32 on this path alone (dll_search.h), as USER32
// is for a box, and the DLLs the shell loads by bare name ahead of them
// (interface_libraries.h): a run that starts its target the ordinary way never loads
// them, and the program imports neither at start. What Windows answered goes back in the report.

#include <objbase.h>
#include <shellapi.h>

#include "rules/startup_record.h"
#include "host/windows/dll_search.h"
#include "host/windows/function_by_name.h"
#include "host/windows/interface_libraries.h"
#include "host/windows/owned_handle.h"
#include "host/windows/started_process.h"
#include "host/windows/startup_record.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

static_assert(kShellUseHotKey == SEE_MASK_HOTKEY && kShellUseMonitor == SEE_MASK_HMONITOR &&
              kShowNormal == SW_SHOWNORMAL);

namespace {

using ShellExecuteExFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOA*);
using CoInitializeExFunction = HRESULT(WINAPI*)(void*, DWORD);
using CoUninitializeFunction = void(WINAPI*)();

struct ShellFunctions {
    ShellExecuteExFunction shellExecuteEx = nullptr;
    DWORD bindError = 0;  // why shellExecuteEx is null
    CoInitializeExFunction coInitializeEx = nullptr;
    CoUninitializeFunction coUninitialize = nullptr;
};

// Bound once: the path is taken at most once a run.
ShellFunctions BindShell() {
    LoadInterfaceLibrariesAhead();
    ShellFunctions bound;
    const HMODULE ole32 = LoadSystemLibrary("ole32.dll");
    bound.coInitializeEx = FunctionByName<CoInitializeExFunction>(ole32, "CoInitializeEx");
    bound.coUninitialize = FunctionByName<CoUninitializeFunction>(ole32, "CoUninitialize");
    bound.shellExecuteEx =
        FunctionByName<ShellExecuteExFunction>(LoadSystemLibrary("shell32.dll"), "ShellExecuteExA");
    if (bound.shellExecuteEx == nullptr) {
        bound.bindError = GetLastError();
    }
    return bound;
}

// The call itself, with COM set up on this thread as the shell asks of its callers
// (apartment-threaded, OLE1 DDE off) and undone after it. Where COM cannot be set up in
// that way (OLE32 missing, or the thread already in another mode), the shell is called
// all the same: it starts a program without COM, and leaves a mode it did not set alone.
BOOL ShellExecuteWithCom(const ShellFunctions& shell, SHELLEXECUTEINFOA& info) {
    const bool initialised =
        shell.coInitializeEx != nullptr && shell.coUninitialize != nullptr &&
        SUCCEEDED(shell.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    const BOOL started = shell.shellExecuteEx(&info);
    const DWORD error = GetLastError();
    if (initialised) {
        shell.coUninitialize();
    }
    SetLastError(error);
    return started;
}

}  // namespace

RunReport WindowsRunElevatedAndWait(void*, const std::string& path, const std::string& arguments,
                                    const std::string& directory) {
    static const ShellFunctions shell = BindShell();
    if (shell.shellExecuteEx == nullptr) {
        return StartFailed(shell.bindError);
    }
    const ShellShowRecord shown = ShellShowRecordOf(OwnStartupRecord());
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    // A process handle to wait on; the start finished when the call returns; no box.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | shown.mask;
    info.lpVerb = "runas";
    info.lpFile = path.c_str();
    info.lpParameters = arguments.c_str();
    // Always given: left to the shell, the program could start in System32.
    info.lpDirectory = directory.c_str();
    info.nShow = shown.show;
    info.dwHotKey = shown.hotKey;
    info.hMonitor = reinterpret_cast<HANDLE>(shown.monitor);
    if (!ShellExecuteWithCom(shell, info)) {
        return StartFailed(GetLastError());
    }
    if (info.hProcess == nullptr) {
        RunReport report;
        report.started = true;
        report.noProcess = true;
        return report;
    }
    const OwnedHandle started(info.hProcess);
    return WaitedFor(started.get());
}
