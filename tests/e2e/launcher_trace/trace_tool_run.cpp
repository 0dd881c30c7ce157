#include "tests/e2e/launcher_trace/trace_tool_run.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "tests/e2e/driver/message_boxes.h"
#include "tests/e2e/driver/running_processes.h"
#include "tests/support/wide_text.h"
#include "tests/windows/windows_test_support.h"

namespace {

// Far above any run's real length (the longest case sleeps 3 s).
constexpr DWORD kRunBoundMilliseconds = 30000;
constexpr DWORD kPollMilliseconds = 20;

struct HandleCloser {
    void operator()(void* handle) const { CloseHandle(handle); }
};

std::wstring EnvironmentBlockOf(const std::vector<std::string>& entries) {
    std::wstring block;
    for (const std::string& entry : entries) {
        block.append(Widen(entry)).push_back(L'\0');
    }
    if (entries.empty()) {
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

// The launcher the tool started, opened to be waited for; null until the tool has said
// which process it is ("as process N") and that process is the tool's child. Wine hands
// out process ids again soon, so a child of an earlier process of the same id, or
// Wine's console host, is never taken for it.
HANDLE LauncherOf(DWORD tool, const std::string& output) {
    const std::string lead = " as process ";
    const std::size_t at = output.find(lead);
    if (at == std::string::npos || output.find(" in ", at) == std::string::npos) {
        return nullptr;
    }
    const DWORD id = std::strtoul(output.c_str() + at + lead.size(), nullptr, 10);
    for (const RunningProcess& process : RunningProcesses()) {
        if (process.id == id && process.parent == tool) {
            return OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE,
                               FALSE, id);
        }
    }
    return nullptr;
}

std::string FileContent(HANDLE file) {
    std::string content;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        return content;
    }
    content.resize(static_cast<std::size_t>(size.QuadPart));
    OVERLAPPED from{};
    DWORD read = 0;
    ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, &from);
    content.resize(read);
    return content;
}

// As a user reads the tool's line about a box before closing it: waits, within a bound,
// until the output holds `count` such lines.
void AwaitBoxLines(HANDLE output, std::size_t count) {
    const std::string line = "launcher-trace: the launcher shows a message";
    for (int look = 0; look < 250; ++look) {
        const std::string content = FileContent(output);
        std::size_t seen = 0;
        for (std::size_t at = content.find(line); at != std::string::npos;
             at = content.find(line, at + 1)) {
            ++seen;
        }
        if (seen >= count) {
            return;
        }
        Sleep(kPollMilliseconds);
    }
}

// Sends Ctrl+C to the tool's console from a second run of this program (kSendCtrlCOption),
// which starts with no console and attaches to the tool's. True once it was sent.
bool SendCtrlCTo(DWORD tool) {
    std::wstring commandLine = L"\"" + ThisModuleFileNameWide() + L"\" " +
                               Widen(kSendCtrlCOption + std::to_string(tool));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &started)) {
        return false;
    }
    CloseHandle(started.hThread);
    const std::unique_ptr<void, HandleCloser> sender(started.hProcess);
    DWORD exitCode = 1;
    return WaitForSingleObject(sender.get(), kRunBoundMilliseconds) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(sender.get(), &exitCode) && exitCode == 0;
}

// Waits, within the bound, until the console host of the tool's own console has ended.
// Wine's host is started by the tool as it starts, inheriting what it inherited, the
// output file among them, and it outlives the tool by a moment.
void AwaitConsoleHostOf(DWORD tool) {
    for (const RunningProcess& process : RunningProcesses()) {
        if (process.parent == tool && _wcsicmp(process.name.c_str(), L"conhost.exe") == 0) {
            const std::unique_ptr<void, HandleCloser> host(
                OpenProcess(SYNCHRONIZE, FALSE, process.id));
            if (host) {
                WaitForSingleObject(host.get(), kRunBoundMilliseconds);
            }
        }
    }
}

// The screen of the tool's console, read by a second run of this program
// (kReadConsoleOption), which starts with no console and attaches to the tool's.
std::string ReadConsoleOf(DWORD tool, const std::string& scratch) {
    const std::string path = scratch + "\\screen.txt";
    DeleteFileW(Widen(path).c_str());
    std::wstring commandLine = L"\"" + ThisModuleFileNameWide() + L"\" " +
                               Widen(kReadConsoleOption + std::to_string(tool)) + L" \"" +
                               Widen(kIntoOption + path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &started)) {
        return "";
    }
    CloseHandle(started.hThread);
    const std::unique_ptr<void, HandleCloser> reader(started.hProcess);
    DWORD exitCode = 1;
    if (WaitForSingleObject(reader.get(), kRunBoundMilliseconds) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(reader.get(), &exitCode) || exitCode != 0) {
        return "";
    }
    const std::unique_ptr<void, HandleCloser> file(
        CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.get() == INVALID_HANDLE_VALUE ? "" : FileContent(file.get());
}

}  // namespace

int WriteConsoleTextOf(unsigned long processId, const std::string& path) {
    if (!AttachConsole(processId)) {
        return static_cast<int>(GetLastError());
    }
    const std::unique_ptr<void, HandleCloser> screen(
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (screen.get() == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen.get(), &info)) {
        return static_cast<int>(GetLastError());
    }
    std::wstring text;
    const auto width = static_cast<DWORD>(info.dwSize.X);
    for (SHORT row = 0; row <= info.dwCursorPosition.Y && row < info.dwSize.Y; ++row) {
        std::wstring cells(width, L' ');
        DWORD read = 0;
        if (!ReadConsoleOutputCharacterW(screen.get(), cells.data(), width, COORD{0, row}, &read)) {
            return static_cast<int>(GetLastError());
        }
        cells.resize(read);
        text += cells;
    }
    const std::string utf8 = Utf8Of(text);
    const std::unique_ptr<void, HandleCloser> file(CreateFileW(
        Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file.get() == INVALID_HANDLE_VALUE ||
        !WriteFile(file.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr)) {
        return static_cast<int>(GetLastError());
    }
    return 0;
}

std::string ConsoleTextOfTraceTool(const TraceToolRequest& request, const std::string& awaited) {
    const ScratchDirectory scratch("trace-console");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    std::wstring commandLine = Widen(request.commandLine);
    std::wstring environment = EnvironmentBlockOf(request.environment);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(Widen(request.program).c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_CONSOLE, environment.data(),
                        Widen(request.directory).c_str(), &startup, &started)) {
        return "";
    }
    CloseHandle(started.hThread);
    const std::unique_ptr<void, HandleCloser> tool(started.hProcess);
    std::string screen;
    const ULONGLONG deadline = GetTickCount64() + kRunBoundMilliseconds;
    while (WaitForSingleObject(tool.get(), 0) == WAIT_TIMEOUT && GetTickCount64() < deadline) {
        // Read while the tool runs: its console ends with it.
        screen = ReadConsoleOf(started.dwProcessId, scratch.path);
        if (screen.find(awaited) != std::string::npos) {
            break;
        }
        Sleep(kPollMilliseconds);
    }
    if (WaitForSingleObject(tool.get(), kRunBoundMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(tool.get(), 1);
    }
    AwaitConsoleHostOf(started.dwProcessId);
    return screen;
}

int SendCtrlCToTheConsoleOf(unsigned long processId) {
    // Ignored here: the event reaches every process of the console, this one too.
    if (!AttachConsole(processId) || !SetConsoleCtrlHandler(nullptr, TRUE) ||
        !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        return static_cast<int>(GetLastError());
    }
    return 0;
}

TraceToolRun RunTraceTool(const TraceToolRequest& request) {
    TraceToolRun run;
    const ScratchDirectory scratch("trace-output");
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    std::unique_ptr<void, HandleCloser> output(
        CreateFileW(Widen(scratch.path + "\\output.txt").c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Read through a file object of its own: a read through the tool's would move the file
    // pointer they share, and the tool's next line would overwrite what it had written.
    std::unique_ptr<void, HandleCloser> reader(
        CreateFileW(Widen(scratch.path + "\\output.txt").c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (output.get() == INVALID_HANDLE_VALUE || reader.get() == INVALID_HANDLE_VALUE) {
        run.startError = GetLastError();
        return run;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    const bool ownConsole = request.endedBy == ToolEnding::CtrlCInItsConsole;
    if (ownConsole) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    std::wstring commandLine = Widen(request.commandLine);
    std::wstring environment = EnvironmentBlockOf(request.environment);
    PROCESS_INFORMATION started{};
    const DWORD console = ownConsole ? CREATE_NEW_CONSOLE : DETACHED_PROCESS;
    if (!CreateProcessW(Widen(request.program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | console, environment.data(),
                        Widen(request.directory).c_str(), &startup, &started)) {
        run.startError = GetLastError();
        return run;
    }
    run.started = true;
    output.reset();
    CloseHandle(started.hThread);
    const std::unique_ptr<void, HandleCloser> tool(started.hProcess);
    std::vector<HWND> answered;
    const ULONGLONG deadline = GetTickCount64() + kRunBoundMilliseconds;
    for (;;) {
        const bool toolEnded = WaitForSingleObject(tool.get(), kPollMilliseconds) == WAIT_OBJECT_0;
        if (!run.launcher) {
            if (HANDLE child = LauncherOf(started.dwProcessId, FileContent(reader.get()))) {
                run.launcher.reset(child, HandleCloser{});
            }
        }
        if (run.launcher) {
            for (HWND box : MessageBoxesOf(GetProcessId(run.launcher.get()))) {
                if (std::find(answered.begin(), answered.end(), box) == answered.end()) {
                    answered.push_back(box);
                    run.boxes.push_back(ReadMessageBox(box, true));
                    AwaitBoxLines(reader.get(), answered.size());
                    PressOk(box);
                }
            }
        }
        if (toolEnded) {
            run.ended = true;
            GetExitCodeProcess(tool.get(), &run.exitCode);
            break;
        }
        if (!request.endToolOnceItPrints.empty() && !run.ctrlCSent &&
            FileContent(reader.get()).find(request.endToolOnceItPrints) != std::string::npos) {
            if (ownConsole) {
                // The tool is to end by itself now, which the next rounds see.
                run.ctrlCSent = SendCtrlCTo(started.dwProcessId);
                if (run.ctrlCSent) {
                    continue;
                }
            }
            TerminateProcess(tool.get(), 1);
            WaitForSingleObject(tool.get(), kRunBoundMilliseconds);
            break;
        }
        if (GetTickCount64() > deadline) {
            TerminateProcess(tool.get(), 1);
            if (run.launcher) {
                TerminateProcess(run.launcher.get(), 1);
            }
            WaitForSingleObject(tool.get(), kRunBoundMilliseconds);
            break;
        }
    }
    run.output = FileContent(reader.get());
    reader.reset();
    if (ownConsole) {
        AwaitConsoleHostOf(started.dwProcessId);
    }
    // Opened with no sharing, it opens only when no other process holds it.
    const HANDLE alone = CreateFileW(Widen(scratch.path + "\\output.txt").c_str(), GENERIC_READ, 0,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    run.outputFreeOnceToolEnded = alone != INVALID_HANDLE_VALUE;
    if (run.outputFreeOnceToolEnded) {
        CloseHandle(alone);
    }
    return run;
}

std::vector<std::string> LinesOf(const std::string& output) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < output.size();) {
        std::size_t end = output.find("\r\n", at);
        if (end == std::string::npos) {
            end = output.size();
        }
        lines.push_back(output.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> TextsBeginningWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> texts;
    for (const std::string& line : LinesOf(output)) {
        const std::size_t ms = line.find(" ms  ");
        if (ms != std::string::npos && line.compare(ms + 5, prefix.size(), prefix) == 0) {
            texts.push_back(line.substr(ms + 5));
        }
    }
    return texts;
}
