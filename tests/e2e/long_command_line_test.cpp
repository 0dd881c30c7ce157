// Command lines longer than an ANSI call carries, through the real program. Windows holds
// up to 32,767 UTF-16 units, but counts the length of its ANSI copy of a line in 16 bits;
// in UTF-8, the launcher's code page, a character outside Latin takes three bytes, so a
// line of some 21,800 of them is past what that copy holds. The launcher's own line and
// its target's must arrive whole all the same, every parameter after a long one in its
// place, and a line past Windows' own limit is refused and traced, never started cut.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/driver/launcher_case.h"
#include "tests/support/feeding_chain.h"
#include "tests/windows/system_facts.h"

namespace {

const std::string kSun = "\xE6\x97\xA5";  // 日, three bytes in UTF-8, one UTF-16 unit

// The longest command line the ANSI call counts, in bytes, written out here from its
// 16-bit count.
constexpr std::size_t kLongestAnsiLine = 65535;

const std::string kWideLine =
    "launcher: the command line is longer than the 65535 bytes an ANSI call carries, so it "
    "is handed to Windows in UTF-16, whole\n";

struct LongLineCase {
    std::string name;
    std::string parameters;             // behind "launcher.exe "
    std::vector<std::string> expected;  // what fills %1 to %6
};

std::vector<LongLineCase> LongLineCases() {
    const std::string first21840 = Repeated(kSun, 21840);
    const std::string first25000 = Repeated(kSun, 25000);
    const std::string fed = Repeated(kSun, 7500);
    return {
        {"a first parameter of 21,840 characters, then a second", first21840 + " second",
         {first21840, "second"}},
        {"a first parameter of 25,000 characters, then a second", first25000 + " second",
         {first25000, "second"}},
        // %1 is "%2%2", so round 2 puts the second parameter in three places.
        {"a line that feeds itself to 67,617 bytes", "%2%2 " + fed + " END",
         {fed + fed, fed, "END"}},
    };
}

// Each row run by `launcher`, in a short folder; `shell` when the shell starts the target
// as administrator. The target must get the whole line, and the trace name the wide call
// after the command line.
void ExpectLongLinesArriveWhole(const std::string& launcher, bool shell) {
    const std::vector<LongLineCase> rows = LongLineCases();
    CaseBatch batch;
    for (const LongLineCase& row : rows) {
        LauncherRun& run = batch.Add({Marker(), Probe("KXMain.exe")});
        run.commandLine = "launcher.exe " + row.parameters;
        run.unicode = true;
        run.readTrace = true;
        run.program = launcher;
    }
    std::vector<LaunchRecord> records;
    const std::vector<RunOutcome> outcomes = batch.Run(&records);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        const RunOutcome started = StartedOutcome(batch.places[i]->path, "KXMain.exe",
                                                  FilledWith(rows[i].expected), true);
        EXPECT_EQ(outcomes[i], shell ? AsStartedByTheShell(started) : started);
        ASSERT_GT(started.target.commandLine.size(), kLongestAnsiLine) << "the case itself";
        const std::vector<std::string>& lines = records[i].debugStrings;
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines[8], kWideLine);
    }
}

TEST(LongCommandLineTest, LinesPastWhatTheAnsiCallsCarryArriveWhole) {
    ExpectLongLinesArriveWhole(Programs().launcher, false);
}

// The build whose ordinary start answers 740: the same lines through the shell's start as
// administrator (with the other starts as administrator, where the prompt can be answered).
TEST(ElevatedStartTest, LinesPastWhatTheAnsiCallsCarryArriveWhole) {
    if (const std::string asks = WhyTheShellWouldAskForAdministrator(); !asks.empty()) {
        GTEST_SKIP() << asks;
    }
    ExpectLongLinesArriveWhole(Programs().launcherElevationRequired, true);
}

// Lines of 65,535 and 65,536 bytes, the last one the ANSI call carries and the first it
// does not: the filler is three-byte characters and up to two "x", so the line stays far
// below Windows' 32,767 units.
TEST(LongCommandLineTest, TheLongestLineTheAnsiCallCarriesAndTheNextArriveWhole) {
    CaseBatch batch;
    std::vector<std::string> fillers;
    for (const std::size_t length : {kLongestAnsiLine, kLongestAnsiLine + 1}) {
        LauncherRun& run = batch.Add({Marker(), Probe("KXMain.exe")});
        const std::string fixed =
            StartedOutcome(run.directory, "KXMain.exe", FilledWith({""})).target.commandLine;
        const std::size_t bytes = length - fixed.size();
        fillers.push_back(Repeated(kSun, bytes / 3) + std::string(bytes % 3, 'x'));
        run.commandLine = "launcher.exe " + fillers.back();
        run.unicode = true;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < fillers.size(); ++i) {
        const RunOutcome expected =
            StartedOutcome(batch.places[i]->path, "KXMain.exe", FilledWith({fillers[i]}), true);
        SCOPED_TRACE("a line of " + std::to_string(expected.target.commandLine.size()) +
                     " bytes");
        EXPECT_EQ(expected.target.commandLine.size(), kLongestAnsiLine + i) << "the case itself";
        EXPECT_EQ(outcomes[i], expected);
    }
}

// Lines of 32,766 and 32,767 UTF-16 units (the first the most Windows takes, its ending
// zero making 32,767), of three-byte characters, and one of 25,000 characters and 8,000
// more: fewer bytes than the launcher refuses to build. The first starts whole; the others
// are not handed to Windows (whose wide call under Wine would take them), and the trace
// says so.
TEST(LongCommandLineTest, ALinePastWindowsOwnLimitIsRefusedAndTraced) {
    const std::string refused =
        "launcher: not started: in UTF-16 the command line is longer than the 32766 units that "
        "Windows takes\n";
    CaseBatch batch;
    std::vector<std::string> fillers;
    for (const std::size_t units : {32766u, 32767u}) {
        LauncherRun& run = batch.Add({Marker(), Probe("KXMain.exe")});
        const std::string fixed =
            StartedOutcome(run.directory, "KXMain.exe", FilledWith({""})).target.commandLine;
        fillers.push_back(Repeated(kSun, units - fixed.size()));
    }
    fillers.push_back(Repeated(kSun, 25000) + " " + std::string(8000, 'p'));
    for (std::size_t i = 0; i < fillers.size(); ++i) {
        LauncherRun& run = i < 2 ? batch.runs[i] : batch.Add({Marker(), Probe("KXMain.exe")});
        run.commandLine = "launcher.exe " + fillers[i];
        run.unicode = true;
        run.readTrace = true;
    }
    std::vector<LaunchRecord> records;
    const std::vector<RunOutcome> outcomes = batch.Run(&records);
    for (std::size_t i = 0; i < fillers.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "32,766 units" : i == 1 ? "32,767 units" : "33,000 and more");
        const std::string& directory = batch.places[i]->path;
        const std::vector<std::string>& lines = records[i].debugStrings;
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[8], kWideLine);
        if (i == 0) {
            EXPECT_EQ(outcomes[i], StartedOutcome(directory, "KXMain.exe",
                                                  FilledWith({fillers[i]}), true));
            EXPECT_EQ(lines[9], "launcher: target started and ended with exit code 0\n");
        } else {
            EXPECT_EQ(outcomes[i], EndingOutcome(Ending::StartFails, directory, "", ""));
            EXPECT_EQ(lines[9], refused);
        }
    }
}

// One rule for a line too long, whichever call would carry it and however many bytes it
// has: lines of 32,766 and 32,767 UTF-16 units, in ASCII (fewer than 65,536 bytes, a line
// the ANSI call carries) and in 日 (three bytes each), on the ordinary start and on the
// start as administrator that follows it (whose line the shell builds with one blank
// after the quoted path, one unit fewer: the count is the ordinary start's line, the one
// tried first). The first starts whole; the second is refused before any start, with the
// one line that says so, after the line that names the wide call where the line has more
// bytes than the ANSI call carries.
struct LengthCase {
    std::string letter;
    std::size_t units;
    bool asAdministrator;
};

void ExpectTheOneRuleForLinesTooLong(const std::vector<LengthCase>& rows) {
    const std::string refused =
        "launcher: not started: in UTF-16 the command line is longer than the 32766 units that "
        "Windows takes\n";
    CaseBatch batch;
    std::vector<std::string> fillers;
    for (const LengthCase& row : rows) {
        LauncherRun& run = batch.Add({Marker(), Probe("KXMain.exe")});
        const RunOutcome empty =
            StartedOutcome(run.directory, "KXMain.exe", FilledWith({""}));
        if (row.asAdministrator) {
            run.program = Programs().launcherElevationRequired;
        }
        fillers.push_back(Repeated(row.letter, row.units - empty.target.commandLine.size()));
        run.commandLine = "launcher.exe " + fillers.back();
        run.unicode = true;
        run.readTrace = true;
    }
    std::vector<LaunchRecord> records;
    const std::vector<RunOutcome> outcomes = batch.Run(&records);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LengthCase& row = rows[i];
        SCOPED_TRACE(std::to_string(row.units) + " units of " + row.letter +
                     (row.asAdministrator ? ", as administrator" : ""));
        const std::string& directory = batch.places[i]->path;
        const RunOutcome started =
            StartedOutcome(directory, "KXMain.exe", FilledWith({fillers[i]}), true);
        const std::vector<std::string>& lines = records[i].debugStrings;
        ASSERT_FALSE(lines.empty());
        std::string trace;
        for (const std::string& line : lines) {
            trace += line.substr(0, 200) + (line.size() > 200 ? "...\n" : "");
        }
        SCOPED_TRACE("trace:\n" + trace);
        if (row.units <= 32766) {
            EXPECT_EQ(outcomes[i], row.asAdministrator ? AsStartedByTheShell(started) : started);
            EXPECT_EQ(lines.back().rfind("launcher: target started ", 0), 0u);
            continue;
        }
        EXPECT_EQ(outcomes[i], EndingOutcome(Ending::StartFails, directory, "", ""));
        EXPECT_EQ(lines.back(), refused);
        ASSERT_GE(lines.size(), 2u);
        const bool wide = started.target.commandLine.size() > kLongestAnsiLine;
        EXPECT_EQ(lines[lines.size() - 2] == kWideLine, wide);
    }
}

TEST(LongCommandLineTest, ALineTooLongIsRefusedByOneRuleAtAnyByteLength) {
    ExpectTheOneRuleForLinesTooLong({{"a", 32766, false},
                                     {"a", 32767, false},
                                     {kSun, 32766, false},
                                     {kSun, 32767, false}});
}

TEST(ElevatedStartTest, ALineTooLongIsRefusedByOneRuleAtAnyByteLength) {
    if (const std::string asks = WhyTheShellWouldAskForAdministrator(); !asks.empty()) {
        GTEST_SKIP() << asks;
    }
    ExpectTheOneRuleForLinesTooLong(
        {{"a", 32766, true}, {"a", 32767, true}, {kSun, 32766, true}, {kSun, 32767, true}});
}

}  // namespace
