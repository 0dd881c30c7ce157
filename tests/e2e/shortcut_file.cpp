#include "tests/e2e/shortcut_file.h"

#include <cstdio>
#include <memory>

// After <windows.h>, which they need.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "tests/e2e/driver/running_processes.h"
#include "tests/support/wide_text.h"
#include "tests/windows/system_facts.h"

namespace {

// Far above a run's real length, as the driver bounds its own runs.
constexpr DWORD kRunBoundMilliseconds = 30000;

template <typename Interface>
struct ComRelease {
    void operator()(Interface* object) const { object->Release(); }
};
template <typename Interface>
using ComPointer = std::unique_ptr<Interface, ComRelease<Interface>>;

// This process's running child whose program file is named `fileName`, opened to be
// waited for; null when there is none.
HANDLE RunningChildNamed(const std::string& fileName) {
    const std::wstring wanted = Widen(fileName);
    for (const RunningProcess& process : RunningProcesses()) {
        if (process.parent == GetCurrentProcessId() &&
            CompareStringOrdinal(process.name.c_str(), -1, wanted.c_str(), -1, TRUE) == CSTR_EQUAL) {
            if (HANDLE found = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION |
                                               PROCESS_TERMINATE,
                                           FALSE, process.id)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The form of an existing `path` with each name in full, so that two spellings of one
// file compare alike; `path` itself when Windows gives none.
std::wstring LongFormOf(const std::string& path) {
    const std::wstring given = Widen(path);
    std::wstring full(GetLongPathNameW(given.c_str(), nullptr, 0), L'\0');
    const DWORD length = GetLongPathNameW(given.c_str(), full.data(), static_cast<DWORD>(full.size()));
    if (length == 0 || length >= full.size()) {
        return given;
    }
    full.resize(length);
    return full;
}

}  // namespace

std::string Failed(const char* call, HRESULT result) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
    return std::string(call) + " failed: " + code;
}

// Empty when `shortcut` was saved at `linkPath`; else which call failed.
std::string SaveShortcut(const Shortcut& shortcut, const std::string& linkPath) {
    IShellLinkW* rawLink = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(&rawLink));
    if (FAILED(result)) {
        return Failed("CoCreateInstance(CLSID_ShellLink)", result);
    }
    const ComPointer<IShellLinkW> link(rawLink);
    if (FAILED(result = link->SetPath(Widen(shortcut.target).c_str()))) {
        return Failed("IShellLinkW::SetPath", result);
    }
    if (FAILED(result = link->SetWorkingDirectory(Widen(shortcut.startIn).c_str()))) {
        return Failed("IShellLinkW::SetWorkingDirectory", result);
    }
    if (FAILED(result = link->SetArguments(Widen(shortcut.arguments).c_str()))) {
        return Failed("IShellLinkW::SetArguments", result);
    }
    if (FAILED(result = link->SetShowCmd(shortcut.run))) {
        return Failed("IShellLinkW::SetShowCmd", result);
    }
    IPersistFile* rawFile = nullptr;
    if (FAILED(result = link->QueryInterface(IID_IPersistFile,
                                             reinterpret_cast<void**>(&rawFile)))) {
        return Failed("QueryInterface(IPersistFile)", result);
    }
    const ComPointer<IPersistFile> file(rawFile);
    if (FAILED(result = file->Save(Widen(linkPath).c_str(), TRUE))) {
        return Failed("IPersistFile::Save", result);
    }
    return "";
}

// Opens `linkPath` as Explorer opens a shortcut, and waits for the process the shell
// started, `program`; one that outlives the bound is stopped. Wine's shell opens a
// shortcut through the link's own context menu, which starts the program and gives no
// handle back: there the program is found as this process's child while it runs.
ShellRun OpenThroughTheShell(const std::string& linkPath, const std::string& program) {
    const std::wstring file = Widen(linkPath);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        return {"the shell could not open the shortcut: error " + std::to_string(GetLastError())};
    }
    ShellRun run;
    run.handleFromShell = info.hProcess != nullptr;
    if (!run.handleFromShell && RunsUnderWine()) {
        info.hProcess = RunningChildNamed(program.substr(program.find_last_of("\\/") + 1));
    }
    if (info.hProcess == nullptr) {
        return {"the shell opened the shortcut but gave no process to wait for"};
    }
    if (WaitForSingleObject(info.hProcess, kRunBoundMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(info.hProcess, 1);
        run.failure = "the process the shell started had not ended after " +
                      std::to_string(kRunBoundMilliseconds / 1000) + " s";
    } else if (!GetExitCodeProcess(info.hProcess, &run.exitCode)) {
        run.failure = "the exit code of the process the shell started cannot be read";
    }
    CloseHandle(info.hProcess);
    return run;
}

bool NamesTheSameFile(const std::string& a, const std::string& b) {
    const std::wstring first = LongFormOf(a);
    const std::wstring second = LongFormOf(b);
    return CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}


int RunSettingReadBack(const std::string& linkPath) {
    IShellLinkW* rawLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&rawLink)))) {
        return 0;
    }
    const ComPointer<IShellLinkW> link(rawLink);
    IPersistFile* rawFile = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)))) {
        return 0;
    }
    const ComPointer<IPersistFile> file(rawFile);
    int run = 0;
    if (FAILED(file->Load(Widen(linkPath).c_str(), STGM_READ)) || FAILED(link->GetShowCmd(&run))) {
        return 0;
    }
    return run;
}
