// The start as administrator through the real shell, where it goes ahead without the
// Windows prompt (under Wine, or run elevated on Windows; elsewhere the suite is skipped:
// no test run can answer the prompt). Wine starts a program that asks to
// run as administrator without asking, so the ordinary start never answers error 740
// there: a test-only build whose ordinary start answers it takes the path, and starts the
// probe through the real ShellExecuteExA "runas". Each row runs the shipped launcher and
// that build with the same folder, command line, environment and start-up record: the
// probe must receive what the ordinary start gives it, but for the one blank the shell
// puts between the quoted path and the arguments, and the trace must say what happened.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "rules/system_text_insert.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/windows/system_facts.h"

namespace {

const std::string kNowElevated =
    "launcher: the target asks for administrator rights: starting it as administrator, "
    "through the Windows prompt\n";

struct ElevatedCase {
    std::string name;
    std::string folder;  // a folder below the case directory to run in; empty: none
    std::string commandLine;
    std::vector<std::string> environment;
    StartupRequest startup{};
    bool unicode = false;
    std::string exitCodeShown = "0";  // as the trace shows the probe's exit code
    // Wine's shell drops the hot key and the monitor it is handed (measured: the target's
    // flags lack both), so under Wine the target gets neither; Windows hands both on.
    bool wineShellDropsThem = false;
};

constexpr unsigned long kUseMonitor = 0x400;  // STARTF_USEMONITOR

// What Wine's shell gives of `startup`: neither the hot key nor the monitor.
ProbeStartup WithoutHotKeyAndMonitor(ProbeStartup startup) {
    const unsigned long flags = std::stoul(startup.flags) & ~(STARTF_USEHOTKEY | kUseMonitor);
    startup.flags = std::to_string(flags);
    startup.hotKey.clear();
    startup.monitor.clear();
    return startup;
}

std::vector<ElevatedCase> ElevatedCases() {
    return {
        {"the typical run", "", R"(launcher 4711 "Q 2")", {}},
        {"parameters with blanks, quoting and backslashes", "",
         R"(launcher "a  b" "x\"y" \\srv\"s p" "" 'q')", {}},
        {"a folder and parameters outside the ANSI code page",
         "\xC5\x81\xC3\xB3" "d\xC5\xBA \xCE\xA9", "launcher.exe \xE6\x97\xA5\xE6\x9C\xAC \"\xC5\x81 \xC3\xB3\"",
         {}, {}, true},
        {"Run: Maximized", "", "launcher.exe", {"PROBE_SHOW_WINDOW=1"},
         {STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED}},
        {"Run: Minimized", "", "launcher.exe", {"PROBE_SHOW_WINDOW=1"},
         {STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE}},
        // The shell is handed these by its own mask bits and members.
        {"the hot key", "", "launcher.exe", {}, {STARTF_USEHOTKEY, 0, "", 0x0641}, false, "0",
         true},
        {"the monitor", "", "launcher.exe", {}, {kUseMonitor, 0, "", 0, 0x10001}, false, "0",
         true},
        {"the target's own exit code", "", "launcher.exe", {"PROBE_EXIT_CODE=3"}, {}, false, "3"},
        {"a large exit code", "", "launcher.exe", {"PROBE_EXIT_CODE=-1073741819"}, {}, false,
         "3221225477 (0xC0000005)"},
    };
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A trace line of a run in `from` as the same run in `to` leaves it: the directory
// replaced, and the command line's length counted again.
std::string MovedTo(const std::string& traced, const std::string& from, const std::string& to) {
    std::string line = Replaced(traced, from, to);
    const std::string lead = "launcher: command line (";
    const std::size_t value = line.find("): ");
    if (line.rfind(lead, 0) == 0 && value != std::string::npos) {
        const std::string commandLine = line.substr(value + 3, line.size() - value - 4);
        line = lead + std::to_string(commandLine.size()) + " bytes): " + commandLine + "\n";
    }
    return line;
}

// The line of the ordinary start that Windows refused, with the system's text if it has
// one (Wine has none for error 740).
std::string RefusedLine() {
    const std::string text = SystemTextOf(740);
    return "launcher: start failed: error 740" + (text.empty() ? "" : ": " + text) + "\n";
}

TEST(ElevatedStartTest, TheTargetGetsWhatTheOrdinaryStartGivesIt) {
    if (const std::string asks = WhyTheShellWouldAskForAdministrator(); !asks.empty()) {
        GTEST_SKIP() << asks;
    }
    ASSERT_FALSE(Programs().launcherElevationRequired.empty())
        << "the suite was started without --launcher-elevation-required";
    const std::vector<ElevatedCase> rows = ElevatedCases();
    CaseBatch batch;
    for (const ElevatedCase& row : rows) {
        for (bool elevated : {false, true}) {
            LauncherRun& run = batch.Add({});
            if (!row.folder.empty()) {
                Fill(run.directory, {Directory(row.folder)});
                run.directory += "\\" + row.folder;
            }
            Fill(run.directory, {Marker(), Probe("KXMain.exe")});
            run.commandLine = row.commandLine;
            run.environment = row.environment;
            run.startup = row.startup;
            run.unicode = row.unicode;
            run.readTrace = true;
            if (elevated) {
                run.program = Programs().launcherElevationRequired;
            }
        }
    }
    std::vector<LaunchRecord> records;
    const std::vector<RunOutcome> outcomes = batch.Run(&records);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        const RunOutcome& ordinary = outcomes[2 * i];
        ASSERT_TRUE(ordinary.target.found)
            << "the ordinary start started nothing; its trace: "
            << testing::PrintToString(records[2 * i].debugStrings);
        // The ordinary start's record as it would be in the elevated run's folder.
        RunOutcome moved = ordinary;
        const std::string& from = batch.runs[2 * i].directory;
        const std::string& to = batch.runs[2 * i + 1].directory;
        moved.target.commandLine = Replaced(moved.target.commandLine, from, to);
        moved.target.currentDirectory = Replaced(moved.target.currentDirectory, from, to);
        if (rows[i].wineShellDropsThem && RunsUnderWine()) {
            moved.target.startup = WithoutHotKeyAndMonitor(moved.target.startup);
        }
        EXPECT_EQ(outcomes[2 * i + 1], AsStartedByTheShell(moved));

        // The ordinary start's trace up to its outcome line, then the start as
        // administrator and its outcome.
        std::vector<std::string> expected;
        for (const std::string& line : records[2 * i].debugStrings) {
            expected.push_back(MovedTo(line, batch.runs[2 * i].directory,
                                       batch.runs[2 * i + 1].directory));
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected.back(), "launcher: target started and ended with exit code " +
                                       rows[i].exitCodeShown + "\n");
        expected.back() = RefusedLine();
        expected.push_back(kNowElevated);
        expected.push_back("launcher: target started as administrator and ended with exit code " +
                           rows[i].exitCodeShown + "\n");
        EXPECT_EQ(records[2 * i + 1].debugStrings, expected);
    }
}

// The launcher waits until the program it started as administrator has ended.
TEST(ElevatedStartTest, WaitsUntilTheTargetHasEnded) {
    if (const std::string asks = WhyTheShellWouldAskForAdministrator(); !asks.empty()) {
        GTEST_SKIP() << asks;
    }
    const CaseDirectory app("wait");
    Fill(app.path, {Marker(), Probe("KXMain.exe")});
    LauncherRun run{app.path, app.recordPath, "launcher.exe", {"PROBE_SLEEP_MS=1500"},
                    Programs().launcherElevationRequired};
    LaunchRecord raw;
    const RunOutcome outcome = RunLauncher(run, &raw);
    EXPECT_EQ(outcome, EndingOutcome(Ending::StartedAsAdministrator, app.path, "KXMain.exe",
                                     kNoParameters));
    EXPECT_GE(raw.seconds, 1.5) << "the launcher ended before its target had";
}

// A start as administrator that fails shows nothing either: no box of the shell's, no
// second try, exit code 0, and the trace gives the error with the system's text.
TEST(ElevatedStartTest, AFailedStartAsAdministratorShowsNothing) {
    if (const std::string asks = WhyTheShellWouldAskForAdministrator(); !asks.empty()) {
        GTEST_SKIP() << asks;
    }
    const CaseDirectory app("fails");
    Fill(app.path, {Marker(), NotAProgram("KXMain.exe")});
    LauncherRun run{app.path, app.recordPath, "launcher.exe", {},
                    Programs().launcherElevationRequired};
    run.readTrace = true;
    LaunchRecord raw;
    EXPECT_EQ(RunLauncher(run, &raw), EndingOutcome(Ending::StartFails, app.path, "", ""));
    const std::vector<std::string>& lines = raw.debugStrings;
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], RefusedLine());
    EXPECT_EQ(lines[lines.size() - 2], kNowElevated);
    const std::string failed = "launcher: start as administrator failed: error ";
    EXPECT_EQ(lines.back().rfind(failed, 0), 0u) << lines.back();
    const std::string code = lines.back().substr(failed.size(), lines.back().find(':', failed.size()) - failed.size());
    // The system's text with its "%1" standing for the program's path, as for the
    // ordinary start.
    EXPECT_EQ(lines.back(), failed + code + ": " +
                                WithInsertFilled(SystemTextOf(std::stoul(code)),
                                                 app.path + "\\KXMain.exe") +
                                "\n");
}

// The shipped launcher starts a program that asks to run as administrator once, the
// ordinary way, where no prompt stands between: Wine starts it without asking, and so does
// Windows for a starter that already runs elevated. Nothing is started a second time.
TEST(ElevatedStartTest, TheShippedLauncherStartsAnAdministratorsProgramOnce) {
    if (const std::string asks = WhyTheShellWouldAskForAdministrator(); !asks.empty()) {
        GTEST_SKIP() << asks;
    }
    ASSERT_FALSE(Programs().probeRequireAdministrator.empty())
        << "the suite was started without --probe-require-administrator";
    const CaseDirectory app("admin");
    Fill(app.path, {Marker(), CopyOf("KXMain.exe", Programs().probeRequireAdministrator)});
    LauncherRun run{app.path, app.recordPath, "launcher.exe a", {}, ""};
    run.readTrace = true;
    LaunchRecord raw;
    EXPECT_EQ(RunLauncher(run, &raw),
              EndingOutcome(Ending::Started, app.path, "KXMain.exe", " a     "));
    ASSERT_FALSE(raw.debugStrings.empty());
    EXPECT_EQ(raw.debugStrings.back(), "launcher: target started and ended with exit code 0\n");
    for (const std::string& line : raw.debugStrings) {
        EXPECT_EQ(line.find("administrator"), std::string::npos) << line;
    }
}

}  // namespace
