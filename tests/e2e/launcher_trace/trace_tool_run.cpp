#include "tests/e2e/launcher_trace/trace_tool_run.h"

#include <algorithm>
#include <cstdlib>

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

}  // namespace

TraceToolRun RunTraceTool(const TraceToolRequest& request) {
    TraceToolRun run;
    const ScratchDirectory scratch("trace-output");
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    std::unique_ptr<void, HandleCloser> output(
        CreateFileW(Widen(scratch.path + "\\output.txt").c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (output.get() == INVALID_HANDLE_VALUE) {
        run.startError = GetLastError();
        return run;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    std::wstring commandLine = Widen(request.commandLine);
    std::wstring environment = EnvironmentBlockOf(request.environment);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(Widen(request.program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | DETACHED_PROCESS, environment.data(),
                        Widen(request.directory).c_str(), &startup, &started)) {
        run.startError = GetLastError();
        return run;
    }
    run.started = true;
    CloseHandle(started.hThread);
    const std::unique_ptr<void, HandleCloser> tool(started.hProcess);
    std::vector<HWND> answered;
    const ULONGLONG deadline = GetTickCount64() + kRunBoundMilliseconds;
    for (;;) {
        const bool toolEnded = WaitForSingleObject(tool.get(), kPollMilliseconds) == WAIT_OBJECT_0;
        if (!run.launcher) {
            if (HANDLE child = LauncherOf(started.dwProcessId, FileContent(output.get()))) {
                run.launcher.reset(child, HandleCloser{});
            }
        }
        if (run.launcher) {
            for (HWND box : MessageBoxesOf(GetProcessId(run.launcher.get()))) {
                if (std::find(answered.begin(), answered.end(), box) == answered.end()) {
                    answered.push_back(box);
                    run.boxes.push_back(ReadMessageBox(box, true));
                    AwaitBoxLines(output.get(), answered.size());
                    PressOk(box);
                }
            }
        }
        if (toolEnded) {
            run.ended = true;
            GetExitCodeProcess(tool.get(), &run.exitCode);
            break;
        }
        if (!request.endToolOnceItPrints.empty() &&
            FileContent(output.get()).find(request.endToolOnceItPrints) != std::string::npos) {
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
    run.output = FileContent(output.get());
    output.reset();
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
