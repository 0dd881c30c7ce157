// launcher-trace.exe against the real launcher. The tool must print the very trace the
// end-to-end driver reads as the launcher's debugger, line for line, and leave the run as
// it is without the tool: the same boxes (closed here, as a user closes them), the same
// target's record, the same exit code, which the tool exits with. A shortcut it replays
// starts the target as the shell starts it. Ending the tool, as Task Manager does or with
// Ctrl+C, ends neither the launcher nor its target. Its output, redirected to a file, is UTF-8.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launch.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/e2e/launcher_trace/trace_tool_path.h"
#include "tests/e2e/launcher_trace/trace_tool_run.h"
#include "tests/e2e/shortcut_file.h"
#include "tests/support/wide_text.h"
#include "tests/windows/system_facts.h"
#include "tests/windows/windows_test_support.h"

namespace {

constexpr char kToolLead[] = "launcher-trace: ";
// Far above a run's real length.
constexpr DWORD kRunBoundMilliseconds = 30000;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// The environment of a run in `place`, the driver's and the tool's alike.
std::vector<std::string> CaseEnvironment(const std::string& recordPath,
                                         const std::vector<std::string>& more) {
    std::vector<std::string> environment = NeutralEnvironment(true);
    environment.push_back("PROBE_RECORD=" + recordPath);
    environment.push_back("PROBE_MARK=" + kUnicodeProbeMark);
    environment.insert(environment.end(), more.begin(), more.end());
    return environment;
}

TraceToolRequest ToolOn(const std::string& program, const std::string& arguments,
                        const std::string& directory, const std::vector<std::string>& environment) {
    return {TraceToolPath(),
            Quoted(TraceToolPath()) + " --launcher " + Quoted(program) +
                (arguments.empty() ? "" : " " + arguments),
            directory, environment};
}

// What the tool prints for a box: caption and text as the screen shows them.
std::string BoxLine(const MessageBoxRecord& box) {
    return std::string(kToolLead) +
           "the launcher shows a message and waits for the user to close it: \"" + box.caption +
           "\": " + box.text;
}

std::string ClosingLead(unsigned long exitCode) {
    std::string lead = std::string(kToolLead) + "the launcher ended with exit code " +
                       std::to_string(exitCode);
    if (exitCode >= 0x10000) {
        char hex[16];
        std::snprintf(hex, sizeof(hex), " (0x%08lX)", exitCode);
        lead += hex;
    }
    return lead + " after ";
}

struct SameRunCase {
    std::string name;
    std::vector<DirectoryEntry> contents;
    bool crashProgram;  // else the launcher under test
    std::string arguments;
    std::vector<std::string> environment;
    // The driver reads the trace as the launcher's debugger; not for the fatal failure,
    // whose report a debugger keeps from running.
    bool driverReadsTrace;
};

TEST(LauncherTraceTest, PrintsTheTraceTheDriverReadsAndLeavesTheRunAsItIs) {
    const std::vector<SameRunCase> rows = {
        {"the typical run", {Marker(), Probe("KXMain.exe")}, false, R"(4711 "Q 2")", {}, true},
        {"the first message", {Probe("KXMain.exe")}, false, "", {}, true},
        {"the second message", {Marker()}, false, "", {"USERDOMAIN=Lab"}, true},
        {"a failed start", {Marker(), NotAProgram("KXMain.exe")}, false, "4711", {}, true},
        {"a fatal failure", {}, true, "access", {}, false},
    };
    for (const SameRunCase& row : rows) {
        SCOPED_TRACE("case: " + row.name);
        const CaseDirectory place("trace-tool");
        Fill(place.path, row.contents);
        const std::string program = row.crashProgram ? Programs().crashProgram : Programs().launcher;
        const std::vector<std::string> environment = CaseEnvironment(place.recordPath, row.environment);

        LaunchRequest direct{program, Quoted(program) + (row.arguments.empty() ? "" : " " + row.arguments),
                             place.path, environment, true};
        direct.readDebugStrings = row.driverReadsTrace;
        DeleteFileW(Widen(place.recordPath).c_str());
        const LaunchRecord driver = Launch(direct);
        ASSERT_TRUE(driver.started) << "error " << driver.startError;
        const RunOutcome withoutTool{driver.ended, driver.exitCode, driver.boxes,
                                     ReadProbeRecord(place.recordPath, ProbeText::Wide)};
        ASSERT_EQ(driver.debugStrings.empty(), !row.driverReadsTrace) << "the driver read no trace";

        DeleteFileW(Widen(place.recordPath).c_str());
        const TraceToolRun tool = RunTraceTool(ToolOn(program, row.arguments, place.path, environment));
        ASSERT_TRUE(tool.started) << "error " << tool.startError;
        const RunOutcome withTool{tool.ended, tool.exitCode, tool.boxes,
                                  ReadProbeRecord(place.recordPath, ProbeText::Wide)};
        EXPECT_EQ(withTool, withoutTool) << "the tool's output:\n" << tool.output;

        // Each debug string, its line feed left off.
        std::vector<std::string> trace;
        for (const std::string& string : driver.debugStrings) {
            ASSERT_EQ(string.back(), '\n');
            trace.push_back(string.substr(0, string.size() - 1));
        }
        EXPECT_EQ(TextsBeginningWith(tool.output, "launcher: "), trace);
        std::vector<std::string> boxLines;
        for (const MessageBoxRecord& box : driver.boxes) {
            boxLines.push_back(BoxLine(box));
        }
        EXPECT_EQ(TextsBeginningWith(tool.output, std::string(kToolLead) + "the launcher shows"),
                  boxLines);
        const std::vector<std::string> closing =
            TextsBeginningWith(tool.output, std::string(kToolLead) + "the launcher ended");
        ASSERT_EQ(closing.size(), 1u) << tool.output;
        EXPECT_EQ(closing[0].rfind(ClosingLead(driver.exitCode), 0), 0u) << closing[0];
        const std::string last = LinesOf(tool.output).back();
        EXPECT_EQ(last.substr(last.find(" ms  ") + 5), closing[0]) << "the closing line comes last";

        if (!row.driverReadsTrace) {
            // The other way to read the trace, as the launcher's debugger, measured on the
            // same failure.
            direct.readDebugStrings = true;
            const LaunchRecord debugged = Launch(direct);
            std::printf("LauncherTraceTest: %s read as its debugger: exit code %lu (0x%08lX), "
                        "%zu box(es); with launcher-trace: exit code %lu, %zu box(es)\n",
                        row.name.c_str(), debugged.exitCode, debugged.exitCode,
                        debugged.boxes.size(), tool.exitCode, tool.boxes.size());
        }
    }
}

TEST(LauncherTraceTest, RefusesWithOneLineAndExitCodeTwo) {
    const CaseDirectory place("trace-refusal");
    const std::string tool = Quoted(TraceToolPath());
    const struct {
        std::string arguments;
        std::string line;
    } rows[] = {
        {"--bogus 1", "launcher-trace: unknown option --bogus (launcher-trace --help shows the "
                      "usage; \"--\" hands what follows to the launcher)"},
        {"--launcher", "launcher-trace: --launcher needs a value: --launcher PATH"},
        {"--launcher nowhere.exe", "launcher-trace: no launcher at " + place.path + "\\nowhere.exe"},
        {"--launcher " + Quoted(Programs().launcher) + " --in " + Quoted(place.path + "\\nowhere"),
         "launcher-trace: no folder " + place.path + "\\nowhere"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        const TraceToolRun run = RunTraceTool({TraceToolPath(), tool + " " + row.arguments,
                                               place.path, NeutralEnvironment(true)});
        EXPECT_EQ((std::pair{run.exitCode, LinesOf(run.output)}),
                  (std::pair{2ul, std::vector<std::string>{row.line}}));
    }
    const TraceToolRun help = RunTraceTool({TraceToolPath(), tool + " --help", place.path,
                                            NeutralEnvironment(true)});
    EXPECT_EQ(help.exitCode, 0u);
    EXPECT_EQ(help.output.rfind("launcher-trace: runs the launcher and prints its trace", 0), 0u)
        << help.output;
}

TEST(LauncherTraceTest, ReplaysAShortcutAsTheShellStartsIt) {
    const ComApartment com;
    ASSERT_TRUE(SUCCEEDED(com.result)) << Failed("CoInitializeEx", com.result);
    const CaseDirectory place("trace-shortcut");
    const std::string folder = "Mein Produkt \xC5\x81\xC3\xB3" "d\xC5\xBA";  // Łódź
    const std::string product = place.path + "\\" + folder;
    Fill(place.path, {Directory(folder), Directory("Links")});
    Fill(product, {Marker(), Probe("KXMain.exe")});
    const std::string link = place.path + "\\Links\\Produkt starten.lnk";
    const std::string arguments = R"(4711 "Q 2" -x)";
    ASSERT_EQ(SaveShortcut({Programs().launcher, product, arguments, SW_SHOWMINNOACTIVE}, link), "");

    const std::string shellRecord = place.recordPath + ".shell.txt";
    ShellRun shell;
    {
        // Where the launcher must be found while it runs, its target keeps it running.
        const ProbeSettings probe(shellRecord, kProbeMark, RunsUnderWine() ? 1500 : 0, 0);
        const EnvironmentEntry shown("PROBE_SHOW_WINDOW", "1");
        shell = OpenThroughTheShell(link, Programs().launcher);
    }
    ASSERT_EQ(shell.failure, "");
    const ProbeRecord byShell = ReadProbeRecord(shellRecord, ProbeText::Wide);
    ASSERT_TRUE(byShell.found) << "the shell's start started no target";

    std::vector<std::string> environment = CaseEnvironment(place.recordPath, {"PROBE_SHOW_WINDOW=1"});
    const TraceToolRun tool = RunTraceTool({TraceToolPath(), Quoted(TraceToolPath()) + " " + Quoted(link),
                                            place.path, environment});
    const ProbeRecord byTool = ReadProbeRecord(place.recordPath, ProbeText::Wide);
    ASSERT_TRUE(byTool.found) << "the tool started no target:\n" << tool.output;
    EXPECT_EQ((std::pair{tool.ended, tool.exitCode}), (std::pair{true, 0ul}));
    EXPECT_EQ(byTool.commandLine, byShell.commandLine) << "the arguments";
    EXPECT_EQ(byTool.currentDirectory, product) << "the folder: \"Start in\"";
    EXPECT_EQ(byShell.currentDirectory, product);
    // The Run setting as the shell's interface reads it, and the link name, as Explorer
    // hands them on; the launcher passes both on to its target. Wine's shell gives show
    // state 1 whatever the shortcut says, and no link name; Wine 8's IShellLinkW reads the
    // Run setting back as 1, though the file holds the one saved.
    const int run = RunSettingReadBack(link);
    const unsigned long flags = std::stoul(byTool.startup.flags);
    EXPECT_NE(flags & STARTF_USESHOWWINDOW, 0u) << "flags " << byTool.startup.flags;
    EXPECT_EQ(byTool.startup.showWindow, std::to_string(run));
    EXPECT_EQ(byTool.startup.showCommand, std::to_string(run));
    EXPECT_NE(flags & STARTF_TITLEISLINKNAME, 0u) << "flags " << byTool.startup.flags;
    EXPECT_TRUE(NamesTheSameFile(byTool.startup.title, link)) << byTool.startup.title;
    if (RunsUnderWine()) {
        std::printf("LauncherTraceTest: a shortcut saved with Run %d reads back as %d; the shell "
                    "gave the target flags %s, show state %s\n",
                    SW_SHOWMINNOACTIVE, run, byShell.startup.flags.c_str(),
                    byShell.startup.showWindow.c_str());
    } else {
        EXPECT_EQ(run, SW_SHOWMINNOACTIVE);
        EXPECT_EQ(byTool.startup.windowState, "minimized");
        EXPECT_EQ(byTool.startup, byShell.startup);
    }
    const std::string runSetting = run == SW_SHOWMINNOACTIVE ? "minimized" : "normal window";
    EXPECT_EQ(TextsBeginningWith(tool.output, std::string(kToolLead) + "the shortcut "),
              std::vector<std::string>{std::string(kToolLead) + "the shortcut " + link + " starts " +
                                       Programs().launcher + ", arguments: " + arguments +
                                       ", Start in: " + product + ", Run: " + runSetting +
                                       " (show state " + std::to_string(run) + "), hot key: none"});
    EXPECT_FALSE(TextsBeginningWith(tool.output, "launcher: ").empty()) << tool.output;
}

TEST(LauncherTraceTest, StartsNothingFromAShortcutToAnotherProgram) {
    const ComApartment com;
    ASSERT_TRUE(SUCCEEDED(com.result)) << Failed("CoInitializeEx", com.result);
    const CaseDirectory place("trace-other-shortcut");
    const std::string folder = "Produkt \xC5\x81\xC3\xB3" "d\xC5\xBA";  // Łódź, no ANSI code page's
    const std::string product = place.path + "\\" + folder;
    Fill(place.path, {Directory(folder)});
    Fill(product, {Marker(), Probe("KXMain.exe")});
    const std::string target = product + "\\KXMain.exe";
    const std::string link = place.path + "\\KXMain.lnk";
    ASSERT_EQ(SaveShortcut({target, product, "4711", SW_SHOWNORMAL}, link), "");
    const TraceToolRun tool = RunTraceTool({TraceToolPath(), Quoted(TraceToolPath()) + " " + Quoted(link),
                                            place.path, CaseEnvironment(place.recordPath, {})});
    EXPECT_EQ(tool.exitCode, 2u);
    EXPECT_EQ(LinesOf(tool.output).back(),
              "launcher-trace: the shortcut starts " + target + ", which is not the launcher: nothing started");
    EXPECT_FALSE(ReadProbeRecord(place.recordPath).found) << "the other program was started";
}

struct BesideCase {
    std::string name;
    std::vector<std::string> launchers;  // the names the launcher lies under beside the tool
    bool ownMachinesName;                // else the other one is started
};

// Without --launcher the tool runs the launcher beside it: the one its release pairs it
// with (launcher.exe with the 32-bit tool, launcher64.exe with the 64-bit one), else the
// other one.
TEST(LauncherTraceTest, RunsTheLauncherOfItsOwnMachineBesideIt) {
    DWORD binaryType = 0;
    ASSERT_TRUE(GetBinaryTypeW(Widen(TraceToolPath()).c_str(), &binaryType));
    const bool wide = binaryType == SCS_64BIT_BINARY;
    const std::string own = wide ? "launcher64.exe" : "launcher.exe";
    const std::string other = wide ? "launcher.exe" : "launcher64.exe";
    const std::vector<BesideCase> rows = {
        {"both", {"launcher.exe", "launcher64.exe"}, true},
        {"the other one alone", {other}, false},
    };
    for (const BesideCase& row : rows) {
        SCOPED_TRACE("beside the tool: " + row.name);
        const ScratchDirectory toolFolder("trace-beside");
        Fill(toolFolder.path, {CopyOf("launcher-trace.exe", TraceToolPath())});
        for (const std::string& name : row.launchers) {
            Fill(toolFolder.path, {CopyOf(name, Programs().launcher)});
        }
        const CaseDirectory place("trace-beside-case");
        Fill(place.path, {Marker(), Probe("KXMain.exe")});
        const std::string tool = toolFolder.path + "\\launcher-trace.exe";
        const TraceToolRun run = RunTraceTool(
            {tool, Quoted(tool) + " 4711", place.path, CaseEnvironment(place.recordPath, {})});
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        const std::string started = std::string(kToolLead) + "started " + toolFolder.path + "\\" +
                                    (row.ownMachinesName ? own : other) + " as process ";
        const std::vector<std::string> lines =
            TextsBeginningWith(run.output, std::string(kToolLead) + "started ");
        ASSERT_EQ(lines.size(), 1u) << run.output;
        EXPECT_EQ(lines[0].rfind(started, 0), 0u) << lines[0];
    }
}

// Milliseconds from a process's start to its end, as Windows keeps its times.
unsigned long long LifetimeOf(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        return 0;
    }
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return (ticks(exited) - ticks(created)) / 10000;
}

struct EndingCase {
    std::string name;
    ToolEnding how;
    // Ctrl+C runs the tool's handler: it says so and ends with Windows' code for it.
    bool toolSaysSo;
};

// The tool ended while the target runs (it sleeps 3 s): the launcher goes on waiting for
// it, so it lives at least those 3 s, and ends with 0 once the target has ended by itself.
TEST(LauncherTraceTest, EndingTheToolEndsNeitherTheLauncherNorItsTarget) {
    constexpr unsigned long long kTargetSleepMilliseconds = 3000;
    const std::vector<EndingCase> rows = {
        {"ended as Task Manager ends a program", ToolEnding::AsTaskManagerEndsIt, false},
        {"Ctrl+C in its console", ToolEnding::CtrlCInItsConsole, true},
    };
    for (const EndingCase& row : rows) {
        SCOPED_TRACE("the tool " + row.name);
        const CaseDirectory place("trace-ended");
        Fill(place.path, {Marker(), Probe("KXMain.exe")});
        TraceToolRequest request =
            ToolOn(Programs().launcher, "", place.path,
                   CaseEnvironment(place.recordPath,
                                   {"PROBE_SLEEP_MS=" + std::to_string(kTargetSleepMilliseconds)}));
        request.endToolOnceItPrints = "launcher: command line (";
        request.endedBy = row.how;
        const TraceToolRun tool = RunTraceTool(request);
        ASSERT_TRUE(tool.launcher) << "the tool started no launcher:\n" << tool.output;
        if (row.toolSaysSo) {
            ASSERT_TRUE(tool.ctrlCSent) << "Ctrl+C could not be sent to the tool's console";
            EXPECT_EQ((std::pair{tool.ended, tool.exitCode}),
                      (std::pair{true, static_cast<unsigned long>(STATUS_CONTROL_C_EXIT)}));
            const std::string detached = std::string(kToolLead) + "detached: the launcher (process " +
                                         std::to_string(GetProcessId(tool.launcher.get())) +
                                         ") and what it starts go on without the trace";
            EXPECT_EQ(TextsBeginningWith(tool.output, std::string(kToolLead) + "detached: "),
                      std::vector<std::string>{detached});
            EXPECT_TRUE(LinesOf(tool.output).back().ends_with(detached)) << tool.output;
        } else {
            EXPECT_FALSE(tool.ended) << "the tool ended before it was ended:\n" << tool.output;
        }
        EXPECT_EQ(WaitForSingleObject(tool.launcher.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
            << "the launcher ended with the tool";
        EXPECT_TRUE(tool.outputFreeOnceToolEnded)
            << "the launcher or its target holds the tool's output file open";
        ASSERT_EQ(WaitForSingleObject(tool.launcher.get(), kRunBoundMilliseconds),
                  static_cast<DWORD>(WAIT_OBJECT_0));
        DWORD exitCode = 1;
        GetExitCodeProcess(tool.launcher.get(), &exitCode);
        EXPECT_EQ(exitCode, 0u) << "the launcher's exit code after its target ended";
        EXPECT_GE(LifetimeOf(tool.launcher.get()), kTargetSleepMilliseconds)
            << "the launcher ended before its target could have ended by itself";
        EXPECT_TRUE(ReadProbeRecord(place.recordPath, ProbeText::Wide).found);
    }
}

// Redirected to a file, the tool writes UTF-8: a folder whose name no ANSI code page
// holds shows in it exactly, and the whole file is valid UTF-8 as Windows decodes it.
TEST(LauncherTraceTest, WritesUtf8WhenRedirected) {
    const CaseDirectory place("trace-utf8");
    const std::string folder = "Produkt \xC5\x81\xC3\xB3" "d\xC5\xBA \xCE\xA9 \xE6\x97\xA5\xE6\x9C\xAC";
    const std::string product = place.path + "\\" + folder;
    Fill(place.path, {Directory(folder)});
    Fill(product, {Marker(), Probe("KXMain.exe")});
    const TraceToolRun tool = RunTraceTool(ToolOn(Programs().launcher, "", product,
                                                  CaseEnvironment(place.recordPath, {})));
    EXPECT_EQ(tool.exitCode, 0u);
    EXPECT_NE(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, tool.output.data(),
                                  static_cast<int>(tool.output.size()), nullptr, 0),
              0)
        << "not valid UTF-8: " << Escaped(tool.output);
    EXPECT_EQ(TextsBeginningWith(tool.output, "launcher: working directory: "),
              std::vector<std::string>{"launcher: working directory: " + product + "\\"});
}

}  // namespace
