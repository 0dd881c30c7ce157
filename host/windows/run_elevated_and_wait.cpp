// RunElevatedAndWait: has the shell start the program as administrator (the verb
// "runas", which brings up the Windows prompt), in the directory given, shown the way the
// launcher itself was asked to show its program; then waits for it without a time limit
// and closes its handle. The shell shows no error box of its own (SEE_MASK_FLAG_NO_UI):
// a start declined at the prompt or failed otherwise returns at once and shows nothing.
// SHELL32 and OLE32 are loaded from System32 on this path alone (dll_search.h), as USER32
// is for a box, and the DLLs the shell loads by bare name ahead of them
// (interface_libraries.h): a run that starts its target the ordinary way never loads
// them, and the program imports neither at start. A path too long for the ANSI calls is
// handed over in the form this Windows takes (program_path_form.h), as for the ordinary
// start, and there any refusal of the whole path but a declined prompt leads on to the
// short form. A line longer than Windows holds is refused before any start. What Windows
// answered goes back in the report.

#include <objbase.h>
#include <shellapi.h>

#include "host/windows/dll_search.h"
#include "host/windows/function_by_name.h"
#include "host/windows/interface_libraries.h"
#include "host/windows/owned_handle.h"
#include "host/windows/program_path_form.h"
#include "host/windows/run_elevated_and_wait.h"
#include "host/windows/shell_execute_whole.h"
#include "host/windows/started_process.h"
#include "host/windows/startup_record.h"
#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/startup_record.h"

static_assert(kShellUseHotKey == SEE_MASK_HOTKEY && kShellUseMonitor == SEE_MASK_HMONITOR &&
              kShowNormal == SW_SHOWNORMAL);

namespace {

// Bound once: the path is taken at most once a run.
ShellFunctions BindShell() {
    LoadInterfaceLibrariesAhead();
    ShellFunctions bound;
    const HMODULE ole32 = LoadSystemLibrary("ole32.dll");
    bound.coInitializeEx = FunctionByName<CoInitializeExFunction>(ole32, "CoInitializeEx");
    bound.coUninitialize = FunctionByName<CoUninitializeFunction>(ole32, "CoUninitialize");
    const HMODULE shell32 = LoadSystemLibrary("shell32.dll");
    bound.shellExecuteEx = FunctionByName<ShellExecuteExFunction>(shell32, "ShellExecuteExA");
    if (bound.shellExecuteEx == nullptr) {
        bound.bindError = GetLastError();
    }
    bound.shellExecuteExWide =
        FunctionByName<ShellExecuteExWideFunction>(shell32, "ShellExecuteExW");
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
    const BOOL started = ShellExecuteWhole(shell.shellExecuteEx, shell.shellExecuteExWide, info);
    const DWORD error = GetLastError();
    if (initialised) {
        shell.coUninitialize();
    }
    SetLastError(error);
    return started;
}

// One form of the path (program_path_form.h) handed to the shell. The directory is always
// the working directory, whatever the form: left to the shell, the program could start
// in System32. Beside the short form of the program the shell takes only the short form
// of that folder (with the whole one it answers error 2).
struct ElevatedStart {
    const ShellFunctions& shell;
    const std::string& path;
    const std::string& arguments;
    const std::string& directory;
    ShellShowRecord shown;
    HANDLE process = nullptr;
    bool wideLine = false;  // the last form's line was past what the ANSI call carries
};

// The folder's short form in the process's code page; the folder as given where it has none
// that converts exactly.
std::string ShortFolderOf(const std::string& folder) {
    const std::optional<std::wstring> wide = WideOf(folder);
    const std::optional<std::string> shortFolder =
        wide ? AnsiOf(ShortPathOf(*wide)) : std::nullopt;
    return shortFolder && !shortFolder->empty() ? *shortFolder : folder;
}

DWORD StartElevatedInForm(void* context, const std::string& program, const char*) {
    ElevatedStart& start = *static_cast<ElevatedStart*>(context);
    const std::string directory =
        program == start.path ? start.directory : ShortFolderOf(start.directory);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    // A process handle to wait on; the start finished when the call returns; no box.
    info.fMask =
        SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | start.shown.mask;
    info.lpVerb = "runas";
    info.lpFile = program.c_str();
    info.lpParameters = start.arguments.c_str();
    info.lpDirectory = directory.c_str();
    info.nShow = start.shown.show;
    info.dwHotKey = start.shown.hotKey;
    info.hMonitor = reinterpret_cast<HANDLE>(start.shown.monitor);
    start.wideLine = !ShellLineCarriedByAnsiCall(info);
    if (!ShellExecuteWithCom(start.shell, info)) {
        const DWORD error = GetLastError();
        return error != 0 ? error : ERROR_GEN_FAILURE;
    }
    start.process = info.hProcess;
    return 0;
}

}  // namespace

RunReport WindowsRunElevatedAndWait(void*, const std::string& path, const std::string& arguments,
                                    const std::string& directory) {
    static const ShellFunctions shell = BindShell();
    return RunElevatedWith(shell, ShellShowRecordOf(OwnStartupRecord()), path, arguments,
                           directory);
}

RunReport RunElevatedWith(const ShellFunctions& shell, const ShellShowRecord& shown,
                          const std::string& path, const std::string& arguments,
                          const std::string& directory) {
    if (shell.shellExecuteEx == nullptr) {
        return StartFailed(shell.bindError);
    }
    // Longer than Windows holds: never handed to the shell, by either call. The whole
    // path's line is the longest of the forms.
    SHELLEXECUTEINFOA whole{};
    whole.lpFile = path.c_str();
    whole.lpParameters = arguments.c_str();
    if (!ShellLineHeldByWindows(whole)) {
        return LineTooLong(ShellLineCarriedByAnsiCall(whole));
    }
    ElevatedStart start{shell, path, arguments, directory, shown};
    // Any refusal of the whole path leads on to the short form but a declined prompt
    // (1223): after that no form is tried, so the prompt never comes twice.
    RunReport tried = StartInFittingForm(path, StartElevatedInForm, &start, RefusedButNotDeclined);
    tried.wideLine = start.wideLine;
    if (!tried.started) {
        return StartFailed(tried.error, tried);
    }
    if (start.process == nullptr) {
        tried.noProcess = true;
        return tried;
    }
    const OwnedHandle started(start.process);
    return WaitedFor(started.get(), tried);
}
