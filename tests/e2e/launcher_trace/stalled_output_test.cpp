// launcher-trace.exe with its output on a pipe that nobody reads while the launcher runs,
// as `launcher-trace ... | more` left waiting, or a console paused by a selection: the
// launcher, and so the product, must not wait for the tool. The target starts as soon
// after the launcher's own start as it does without the tool, measured in the same run;
// once the pipe is read, every trace line comes whole and in its order. Past the bound of
// the lines that wait (a test-only variant of the tool keeps only 512 bytes of them), the
// lines that did not fit are counted, and the count stands where they would.
//
// The arguments make the lines long (each debug string fills the buffer), so that the
// tool's first lines alone fill the pipe. Where the tool printed and acknowledged the
// buffer on one thread, each of the launcher's debug strings waited out Windows' 10 s
// for the buffer and was dropped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/e2e/driver/running_processes.h"
#include "tests/e2e/launcher_trace/trace_tool_path.h"
#include "tests/e2e/launcher_trace/trace_tool_run.h"
#include "tests/support/wide_text.h"

namespace {

// Far above a run's real length, and above the 10 s that each line made the product wait
// where the output stalled it.
constexpr DWORD kStallBoundMilliseconds = 150000;
constexpr DWORD kPollMilliseconds = 10;
// The target keeps the launcher running this long, so that it is found while it runs.
constexpr char kTargetSleep[] = "PROBE_SLEEP_MS=1500";

struct HandleCloser {
    void operator()(void* handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::wstring EnvironmentBlockOf(const std::vector<std::string>& entries) {
    std::wstring block;
    for (const std::string& entry : entries) {
        block.append(Widen(entry)).push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

unsigned long long TicksOf(const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// When the target started: the time its record was written. 0 when there is none.
unsigned long long TargetStartOf(const std::string& recordPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Widen(recordPath).c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    return TicksOf(data.ftLastWriteTime);
}

// Milliseconds from the launcher's start to its target's; -1 when either is not known.
double LauncherToTarget(HANDLE launcher, const std::string& recordPath) {
    FILETIME created{}, exited{}, kernel{}, user{};
    const unsigned long long target = TargetStartOf(recordPath);
    if (launcher == nullptr || !GetProcessTimes(launcher, &created, &exited, &kernel, &user) ||
        target == 0) {
        return -1;
    }
    return (static_cast<double>(target) - static_cast<double>(TicksOf(created))) / 10000.0;
}

// The launcher started directly, as without the tool: launcher to target.
double DirectRun(const std::string& commandLine, const std::string& directory,
                 const std::vector<std::string>& environment, const std::string& recordPath) {
    DeleteFileW(Widen(recordPath).c_str());
    std::wstring line = Widen(commandLine);
    std::wstring block = EnvironmentBlockOf(environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(Widen(Programs().launcher).c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, block.data(), Widen(directory).c_str(), &startup,
                        &started)) {
        return -1;
    }
    CloseHandle(started.hThread);
    const Handle launcher(started.hProcess);
    WaitForSingleObject(launcher.get(), kStallBoundMilliseconds);
    return LauncherToTarget(launcher.get(), recordPath);
}

// The tool's child, once it has started one; null when none came within the bound.
HANDLE ChildOf(DWORD tool) {
    for (DWORD waited = 0; waited < kStallBoundMilliseconds; waited += kPollMilliseconds) {
        for (const RunningProcess& process : RunningProcesses()) {
            if (process.parent == tool && _wcsicmp(process.name.c_str(), L"conhost.exe") != 0) {
                if (HANDLE child = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION |
                                                   PROCESS_TERMINATE,
                                               FALSE, process.id)) {
                    return child;
                }
            }
        }
        Sleep(kPollMilliseconds);
    }
    return nullptr;
}

struct StalledRun {
    bool started = false;
    bool launcherEnded = false;  // while nobody read the pipe
    double launcherToTarget = -1;
    std::string output;  // read once the launcher had ended
    unsigned long exitCode = 0;
};

// The tool run with its output on a pipe that is read only once the launcher has ended.
StalledRun RunWithStalledOutput(const std::string& tool, const std::string& commandLine,
                                const std::string& directory,
                                const std::vector<std::string>& environment,
                                const std::string& recordPath) {
    StalledRun run;
    DeleteFileW(Widen(recordPath).c_str());
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 4096)) {
        return run;
    }
    const Handle reader(readEnd);
    Handle writer(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::wstring line = Widen(commandLine);
    std::wstring block = EnvironmentBlockOf(environment);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(Widen(tool).c_str(), line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | DETACHED_PROCESS, block.data(),
                        Widen(directory).c_str(), &startup, &started)) {
        return run;
    }
    run.started = true;
    writer.reset();
    CloseHandle(started.hThread);
    const Handle process(started.hProcess);
    const Handle launcher(ChildOf(started.dwProcessId));
    if (launcher) {
        run.launcherEnded =
            WaitForSingleObject(launcher.get(), kStallBoundMilliseconds) == WAIT_OBJECT_0;
        if (!run.launcherEnded) {
            TerminateProcess(launcher.get(), 1);
        }
        run.launcherToTarget = LauncherToTarget(launcher.get(), recordPath);
    }
    // Now the output moves again: every line the tool kept comes, to its end.
    char chunk[65536];
    DWORD read = 0;
    while (ReadFile(readEnd, chunk, sizeof(chunk), &read, nullptr) && read > 0) {
        run.output.append(chunk, read);
    }
    if (WaitForSingleObject(process.get(), kStallBoundMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
    }
    GetExitCodeProcess(process.get(), &run.exitCode);
    return run;
}

std::string Repeated(const std::string& text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// How many lines the count lines of `output` say were lost, in all.
std::uint64_t LinesSaidLost(const std::string& output) {
    std::uint64_t lost = 0;
    for (const std::string& line : TextsBeginningWith(output, "launcher-trace: lost ")) {
        lost += std::strtoull(line.c_str() + std::string("launcher-trace: lost ").size(), nullptr, 10);
    }
    return lost;
}

// Whether `part` is `whole` with some of its lines left out, the rest in their order.
bool IsInOrderWithin(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    std::size_t at = 0;
    for (const std::string& line : part) {
        while (at < whole.size() && whole[at] != line) {
            ++at;
        }
        if (at == whole.size()) {
            return false;
        }
        ++at;
    }
    return true;
}

struct StallCase {
    std::string name;
    std::string tool;
    bool pastTheBound;
};

TEST(StalledOutputTest, NeitherTheLauncherNorItsTargetWaitsForTheTool) {
    ASSERT_FALSE(SmallQueueTraceToolPath().empty())
        << "the suite was started without --trace-tool-small-queue";
    const std::vector<StallCase> rows = {
        {"the tool as shipped", TraceToolPath(), false},
        {"a test-only variant that keeps 512 bytes of waiting lines", SmallQueueTraceToolPath(), true},
    };
    for (const StallCase& row : rows) {
        SCOPED_TRACE(row.name);
        const CaseDirectory place("trace-stalled");
        Fill(place.path, {Marker(), Probe("KXMain.exe")});
        const std::string arguments = Repeated("\xE6\x97\xA5", 20000);  // 日
        std::vector<std::string> environment = NeutralEnvironment(true);
        environment.push_back("PROBE_RECORD=" + place.recordPath);
        environment.push_back(kTargetSleep);
        const std::string launcherLine = Quoted(Programs().launcher) + " " + arguments;
        const std::string toolArguments = " --launcher " + Quoted(Programs().launcher) + " " + arguments;

        const double directBefore = DirectRun(launcherLine, place.path, environment, place.recordPath);
        DeleteFileW(Widen(place.recordPath).c_str());
        const TraceToolRun toFile = RunTraceTool(
            {TraceToolPath(), Quoted(TraceToolPath()) + toolArguments, place.path, environment});
        const double throughToolToFile = LauncherToTarget(toFile.launcher.get(), place.recordPath);
        const StalledRun stalled = RunWithStalledOutput(row.tool, Quoted(row.tool) + toolArguments,
                                                        place.path, environment, place.recordPath);
        const double directAfter = DirectRun(launcherLine, place.path, environment, place.recordPath);
        std::printf("StalledOutputTest, %s: from the launcher's start to its target's: %.0f and "
                    "%.0f ms without the tool, %.0f ms with the tool writing to a file, %.0f ms "
                    "with its output stalled\n",
                    row.name.c_str(), directBefore, directAfter, throughToolToFile,
                    stalled.launcherToTarget);
        ASSERT_GT(directBefore, -1);
        ASSERT_GT(directAfter, -1);
        ASSERT_GT(throughToolToFile, -1) << toFile.output;
        ASSERT_TRUE(stalled.started);
        ASSERT_TRUE(stalled.launcherEnded) << "the launcher did not end while the output stalled";
        ASSERT_GT(stalled.launcherToTarget, -1) << "the target did not start";

        // Compared with the same run's starts without the stall; a margin for a loaded machine.
        const double unstalled = std::max({directBefore, directAfter, throughToolToFile});
        EXPECT_LE(stalled.launcherToTarget, 3 * unstalled)
            << "the target waited for the tool's output";

        const std::vector<std::string> trace = TextsBeginningWith(toFile.output, "launcher: ");
        ASSERT_FALSE(trace.empty()) << toFile.output;
        const std::vector<std::string> kept = TextsBeginningWith(stalled.output, "launcher: ");
        if (row.pastTheBound) {
            EXPECT_TRUE(IsInOrderWithin(kept, trace))
                << "the lines kept did not come whole and in their order:\n" << stalled.output;
            EXPECT_GT(LinesSaidLost(stalled.output), 0u) << stalled.output;
            EXPECT_EQ(kept.size() + LinesSaidLost(stalled.output), trace.size())
                << "the count of lines lost is not the number of lines missing:\n" << stalled.output;
        } else {
            EXPECT_EQ(kept, trace) << "the lines did not all come whole once the output moved";
            EXPECT_EQ(TextsBeginningWith(stalled.output, "launcher-trace: lost "),
                      std::vector<std::string>{});
        }
        EXPECT_EQ(stalled.exitCode, 0u);
        const std::vector<std::string> lines = LinesOf(stalled.output);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("launcher-trace: the launcher ended with exit code 0 after "),
                  std::string::npos)
            << "the closing line comes last";
    }
}

}  // namespace
