// The launcher started the way people start it: a shortcut whose target is the launcher,
// "Start in" a product folder whose name holds a blank, with arguments and a Run setting,
// opened by the shell as Explorer opens it (ShellExecuteExW on the .lnk, a process handle
// asked for). The launcher must get the shortcut's folder as its current directory and
// its arguments as its parameters, so that its target receives what a direct start of
// the launcher with the same parameters in the same folder gives it, and the launcher's
// exit must reach the shell's process handle. On Windows the shell also hands on the Run
// setting and the shortcut's own path as the link name, and the launcher passes both to
// its target. Wine 8's shell gives show state 1 whatever the shortcut says, and no link
// name, even to a program it starts straight from a shortcut; and it opens a shortcut
// through the link's own context menu, which hands no process back. There those three are
// left to Windows, and the launcher's exit is read through a handle of the test's own.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
// After <windows.h>, which they need.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include "tests/e2e/driver/launcher_case.h"
#include "tests/support/wide_text.h"
#include "tests/windows/system_facts.h"

namespace {

// Far above a run's real length, as the driver bounds its own runs.
constexpr DWORD kRunBoundMilliseconds = 30000;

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

template <typename Interface>
struct ComRelease {
    void operator()(Interface* object) const { object->Release(); }
};
template <typename Interface>
using ComPointer = std::unique_ptr<Interface, ComRelease<Interface>>;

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

struct ShellRun {
    std::string failure;  // empty when the shell started a process that ended in time
    DWORD exitCode = 0;
    bool handleFromShell = false;  // else it was found as this process's child
};

// This process's running child whose program file is named `fileName`, opened to be
// waited for; null when there is none.
HANDLE RunningChildNamed(const std::string& fileName) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    const std::wstring wanted = Widen(fileName);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    HANDLE found = nullptr;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && found == nullptr;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == GetCurrentProcessId() &&
            CompareStringOrdinal(entry.szExeFile, -1, wanted.c_str(), -1, TRUE) == CSTR_EQUAL) {
            found = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION |
                                    PROCESS_TERMINATE,
                                FALSE, entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
    return found;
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

bool NamesTheSameFile(const std::string& a, const std::string& b) {
    const std::wstring first = LongFormOf(a);
    const std::wstring second = LongFormOf(b);
    return CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

struct ShortcutCase {
    std::string name;
    std::string folder;     // the product folder's name, below the case directory
    std::string arguments;  // the shortcut's, and the direct start's after "launcher.exe"
    std::vector<std::string> parameters;  // as the launcher splits `arguments`
    int run;                              // the Run setting
    std::string windowState;              // how the target's window comes up on Windows
};

std::vector<ShortcutCase> ShortcutCases() {
    return {
        {"Run: Minimized, parameters with a quoted blank", "Mein Produkt",
         R"(4711 "Q 2" -x)", {"4711", "Q 2", "-x"}, SW_SHOWMINNOACTIVE, "minimized"},
        {"Run: Maximized, no arguments", "Produkt 2", "", {}, SW_SHOWMAXIMIZED, "maximized"},
    };
}

// What the Run setting and the link name come to in the target, on Windows: the shell
// passes both on to the launcher, and the launcher passes both on to its target.
void ExpectRunSettingAndLinkName(const ProbeStartup& seen, const ShortcutCase& row,
                                 const std::string& linkPath) {
    const unsigned long flags = std::stoul(seen.flags);
    EXPECT_NE(flags & STARTF_USESHOWWINDOW, 0u) << "no show state: flags " << seen.flags;
    EXPECT_EQ(seen.showWindow, std::to_string(row.run)) << "the Run setting as the show state";
    EXPECT_EQ(seen.showCommand, std::to_string(row.run)) << "the Run setting as nCmdShow";
    EXPECT_EQ(seen.windowState, row.windowState);
    EXPECT_NE(flags & STARTF_TITLEISLINKNAME, 0u) << "no link name: flags " << seen.flags;
    EXPECT_TRUE(NamesTheSameFile(seen.title, linkPath))
        << "the link name " << Escaped(seen.title) << " is not the shortcut " << linkPath;
}

TEST(ShortcutTest, TheLauncherGetsTheShortcutsFolderArgumentsAndRunSetting) {
    const ComApartment com;
    ASSERT_TRUE(SUCCEEDED(com.result)) << Failed("CoInitializeEx", com.result);
    const bool underWine = RunsUnderWine();
    std::string wineGave;  // what Wine's shell handed on instead, for the line left to Windows
    for (const ShortcutCase& row : ShortcutCases()) {
        SCOPED_TRACE("case: " + row.name);
        const CaseDirectory place("shortcut");
        const std::string product = place.path + "\\" + row.folder;
        Fill(place.path, {Directory(row.folder), Directory("Links")});
        Fill(product, {Marker(), Probe("KXMain.exe")});
        const std::string linkPath = place.path + "\\Links\\Produkt starten.lnk";
        const std::string error =
            SaveShortcut({Programs().launcher, product, row.arguments, row.run}, linkPath);
        ASSERT_EQ(error, "") << "the shortcut could not be made";

        const std::string directLine =
            "launcher.exe" + (row.arguments.empty() ? "" : " " + row.arguments);
        const RunOutcome direct = RunLauncher({product, place.recordPath, directLine, {}, ""});
        const RunOutcome started =
            StartedOutcome(product, "KXMain.exe", FilledWith(row.parameters));
        ASSERT_EQ(direct, started) << "the direct start, which the shortcut's is compared with";

        const std::string shellRecord = place.recordPath + ".shell.txt";
        ShellRun shell;
        {
            // Where the launcher must be found while it runs, its target keeps it running.
            const ProbeSettings probe(shellRecord, kProbeMark, underWine ? 1500 : 0, 0);
            const EnvironmentEntry shown("PROBE_SHOW_WINDOW", "1");
            shell = OpenThroughTheShell(linkPath, Programs().launcher);
        }
        ASSERT_EQ(shell.failure, "");
        const ProbeRecord target = ReadProbeRecord(shellRecord);
        ASSERT_TRUE(target.found) << "the launcher started no target";
        EXPECT_EQ(shell.exitCode, 0u) << "the launcher's exit code";
        EXPECT_EQ(target.commandLine, direct.target.commandLine)
            << "the arguments: the target's command line as the direct start gives it";
        EXPECT_EQ(target.currentDirectory, product) << "the folder: \"Start in\"";
        EXPECT_EQ(target.mark, kProbeMark) << "the environment the shell handed on";

        if (underWine) {
            wineGave += std::string(wineGave.empty() ? "" : "; ") + "for Run " +
                        std::to_string(row.run) + ": " +
                        (shell.handleFromShell ? "" : "no process handle, ") + "flags " +
                        target.startup.flags + ", show state " + target.startup.showWindow +
                        ", link name \"" + target.startup.title + "\"";
        } else {
            ExpectRunSettingAndLinkName(target.startup, row, linkPath);
        }
    }
    if (underWine) {
        std::printf("ShortcutTest: the Run setting, the link name and the exit through the "
                    "shell's process handle are checked on Windows only (Wine's shell gave %s)\n",
                    wineGave.c_str());
    }
}

}  // namespace
