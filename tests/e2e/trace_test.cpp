// The trace through the real program: the driver runs launcher.exe as its debugger and
// reads every debug string it sends, byte for byte. Each run must leave exactly the
// lines its row names, each one debug string ended by a line feed, and must do exactly
// what it does without a debugger: the same box or the same start, exit code 0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "rules/system_text_insert.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/windows/system_facts.h"
#include "tests/support/feeding_chain.h"

namespace {

// In `lines`, "@" stands for the working directory (with its backslash), and the line
// "<command line>" for the one that shows the candidate's command line and its length.
struct TraceCase {
    std::string name;
    std::vector<DirectoryEntry> contents;
    std::string commandLine;
    std::vector<std::string> environment;  // USERDOMAIN is absent unless given here
    Ending ending;
    // Empty in rows where no file is chosen. ExpectedTrace reads it only for a "<command line>"
    // line, so such rows must not hold one.
    std::string candidate;  // the file chosen
    // The blanks count: each parameter stands behind one blank, and the places left empty add a
    // blank each. One parameter is followed by five blanks (" a     "), two by four (" 4711 Q 2
    // ").
    std::string arguments;  // what it gets behind the argument head
    std::vector<std::string> lines;
};

// The lines common to the runs that find the marker but none of the four regular names. They stand
// in the order of the search, and the traces are compared element by element, so a changed search
// order has to be changed here too.
const std::vector<std::string> kNoRegularCandidate = {
    "working directory: @",           "marker found: @ImpTrusk.hrb",
    "candidate missing: @KXServer64.exe", "candidate missing: @KXMain64.exe",
    "candidate missing: @KXClient64.exe", "candidate missing: @KXMain.exe"};

// Takes `lines` by value, so appending leaves the shared kNoRegularCandidate as it is for the next
// row.
std::vector<std::string> Then(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// A function rather than a constant, because one row needs the system's own text for an error,
// asked for while the test runs. The check inside is an EXPECT: an ASSERT returns without a value
// and would not compile in a function that returns one.
std::vector<TraceCase> TraceCases() {
    const std::string notAProgram = SystemTextOf(ERROR_BAD_EXE_FORMAT);
    EXPECT_NE(notAProgram, "") << "the system has no text for error 193";
    // What a row leaves out is tested as well. With USERDOMAIN=Lab, KXMainD.exe is there but no
    // line may speak of looking for it, and without the marker no candidate line may appear at
    // all. The rows are written before any directory exists, so even the path put into the
    // system's error text is given as "@KXMain.exe" and is expanded later by ExpectedTrace.
    return {
        {"the typical run", {Marker(), Probe("KXMain.exe")}, R"(launcher 4711 "Q 2")", {},
         Ending::Started, "KXMain.exe", " 4711 Q 2    ",
         {"working directory: @", "marker found: @ImpTrusk.hrb",
          "candidate missing: @KXServer64.exe", "candidate missing: @KXMain64.exe",
          "candidate missing: @KXClient64.exe", "candidate found: @KXMain.exe",
          "chosen: @KXMain.exe", "<command line>",
          "target started and ended with exit code 0"}},
        {"the first message", {Probe("KXMain.exe")}, "launcher.exe", {}, Ending::MarkerMissing,
         "", "",
         {"working directory: @", "marker missing: @ImpTrusk.hrb",
          "showing the message: @ImpTrusk.hrb nicht gefunden !"}},
        {"the second message", {Marker(), Probe("KXMainD.exe")}, "launcher.exe",
         {"USERDOMAIN=Lab"}, Ending::NoTarget, "", "",
         Then(kNoRegularCandidate,
              {"USERDOMAIN does not admit the developer candidates: Lab", "no candidate found",
               "showing the message: Kann die KXMain.EXE nicht finden !"})},
        {"the second message, USERDOMAIN absent", {Marker()}, "launcher.exe", {},
         Ending::NoTarget, "", "",
         Then(kNoRegularCandidate,
              {"USERDOMAIN is empty or not set, so the developer candidates are not admitted",
               "no candidate found", "showing the message: Kann die KXMain.EXE nicht finden !"})},
        {"a developer candidate", {Marker(), Probe("KXMainD.exe")}, "launcher.exe a",
         {"USERDOMAIN=Lab-qrVan"}, Ending::Started, "KXMainD.exe", " a     ",
         Then(kNoRegularCandidate,
              {"USERDOMAIN admits the developer candidates: Lab-qrVan",
               "candidate missing: @KXClientD64.exe", "candidate missing: @KXMainD64.exe",
               "candidate found: @KXMainD.exe", "chosen: @KXMainD.exe", "<command line>",
               "target started and ended with exit code 0"})},
        {"the target's own exit code", {Marker(), Probe("KXServer64.exe")}, "launcher.exe",
         {"PROBE_EXIT_CODE=3"}, Ending::Started, "KXServer64.exe", kNoParameters,
         {"working directory: @", "marker found: @ImpTrusk.hrb",
          "candidate found: @KXServer64.exe", "chosen: @KXServer64.exe", "<command line>",
          "target started and ended with exit code 3"}},
        {"a failed start: a candidate that is no program", {Marker(), NotAProgram("KXMain.exe")},
         "launcher.exe", {}, Ending::StartFails, "KXMain.exe", kNoParameters,
         {"working directory: @", "marker found: @ImpTrusk.hrb",
          "candidate missing: @KXServer64.exe", "candidate missing: @KXMain64.exe",
          "candidate missing: @KXClient64.exe", "candidate found: @KXMain.exe",
          "chosen: @KXMain.exe", "<command line>",
          "start failed: error 193: " + WithInsertFilled(notAProgram, "@KXMain.exe")}},
        {"an argument string longer than any Windows takes: no start is tried",
         {Marker(), Probe("KXMain.exe")}, "launcher " + FeedingChain("x"), {}, Ending::StartFails,
         "KXMain.exe", "",
         {"working directory: @", "marker found: @ImpTrusk.hrb",
          "candidate missing: @KXServer64.exe", "candidate missing: @KXMain64.exe",
          "candidate missing: @KXClient64.exe", "candidate found: @KXMain.exe",
          "chosen: @KXMain.exe",
          "not started: the argument string would be longer than 98301 bytes, more than any "
          "Windows takes"}},
    };
}

std::string Replaced(std::string text, const std::string& directory) {
    for (std::size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + directory.size())) {
        text.replace(at, 1, directory);
    }
    return text;
}

// The debug strings the row's run must send: each line with its prefix and a line feed.
std::vector<std::string> ExpectedTrace(const TraceCase& row, const std::string& directory) {
    const std::string at = WithTrailingBackslash(directory);
    std::vector<std::string> strings;
    for (const std::string& line : row.lines) {
        std::string text = Replaced(line, at);
        // This line holds no "@", so Replaced returned it unchanged, and its text is now built
        // whole. It cannot stand in the row because both the path and the length depend on the
        // directory of the run.
        if (line == "<command line>") {
            const std::string commandLine =
                "\"" + at + row.candidate + "\"  " + kArgumentHead + row.arguments;
            // The length is in bytes of the command line alone, without the prefix and the line
            // feed. A folder "Łódź Ω" counts as 10 here, not as 6 characters.
            text = "command line (" + std::to_string(commandLine.size()) +
                   " bytes): " + commandLine;
        }
        strings.push_back("launcher: " + text + "\n");
    }
    return strings;
}

TEST(TraceTest, EachRunSendsTheLinesOfItsDecisionsAndDoesWhatItDoesUntraced) {
    const std::vector<TraceCase> rows = TraceCases();
    CaseBatch batch;
    for (const TraceCase& row : rows) {
        // The run is filled in through this reference before the next Add; later reads go through
        // batch.runs by index.
        LauncherRun& run = batch.Add(row.contents);
        run.commandLine = row.commandLine;
        run.environment = row.environment;
        run.readTrace = true;
    }
    std::vector<LaunchRecord> records;
    // Outcomes and records come back in the order of the Add calls, so index i means the same run
    // in rows, batch.runs, outcomes and records.
    const std::vector<RunOutcome> outcomes = batch.Run(&records);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        const std::string& directory = batch.runs[i].directory;
        // EndingOutcome knows nothing of the trace: tests that run without one compare against it
        // too, so equality here shows that tracing changed nothing.
        EXPECT_EQ(outcomes[i], EndingOutcome(rows[i].ending, directory, rows[i].candidate,
                                             rows[i].arguments));
        // The whole vectors are compared, so an extra, missing or reordered debug string fails the
        // row.
        EXPECT_EQ(records[i].debugStrings, ExpectedTrace(rows[i], directory));
    }
}

// The trace in the launcher's process code page, UTF-8: a folder and a parameter in any
// script show as they are, character for character.
TEST(TraceTest, TextInAnyScriptShowsAsItIs) {
    if (const std::string why = WhyNoUtf8CodePage(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // The literal is split before "d" because a hex escape takes every hex digit that follows:
    // "\xB3d" would be read as one escape, too large for a char.
    const std::string folder = "\xC5\x81\xC3\xB3" "d\xC5\xBA \xCE\xA9";  // Łódź Ω
    const std::string parameter = "\xE6\x97\xA5\xE6\x9C\xAC";                // 日本
    CaseBatch batch;
    LauncherRun& run = batch.Add({Directory(folder)});
    // The run moves into the new folder before Fill, so that the marker and the program land there
    // and not in the case directory above it.
    run.directory += "\\" + folder;
    Fill(run.directory, {Marker(), Probe("KXMain.exe")});
    run.commandLine = "launcher.exe " + parameter;
    run.unicode = true;
    run.readTrace = true;
    // Built by hand only to feed ExpectedTrace and the expected outcome. Contents and environment
    // stay empty because nothing reads them from this row; the files were laid out above.
    const TraceCase row{"a folder in Polish and Greek letters", {}, run.commandLine, {},
                        Ending::Started, "KXMain.exe", " " + parameter + "     ",
                        {"working directory: @", "marker found: @ImpTrusk.hrb",
                         "candidate missing: @KXServer64.exe", "candidate missing: @KXMain64.exe",
                         "candidate missing: @KXClient64.exe", "candidate found: @KXMain.exe",
                         "chosen: @KXMain.exe", "<command line>",
                         "target started and ended with exit code 0"}};
    std::vector<LaunchRecord> records;
    const std::vector<RunOutcome> outcomes = batch.Run(&records);
    // Unlike EndingOutcome, StartedOutcome takes the argument text with its head, so kArgumentHead
    // is put in front here. The final true goes with run.unicode.
    EXPECT_EQ(outcomes[0], StartedOutcome(run.directory, row.candidate,
                                          kArgumentHead + row.arguments, true));
    EXPECT_EQ(records[0].debugStrings, ExpectedTrace(row, run.directory));
}

// On a 32-bit Windows (this suite runs apart, in a 32-bit-only prefix) the 64-bit build
// that stands first is passed over, and the line says why.
TEST(ThirtyTwoBitWindowsTest, TheTraceNamesA64BitCandidatePassedOver) {
    if (const std::string why = WhyNot32BitX86Windows(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    CaseBatch batch;
    LauncherRun& run = batch.Add({Marker(), ProbeAmd64("KXMain64.exe"), ProbeI386("KXMain.exe")});
    run.readTrace = true;
    // Passing over KXMain64.exe does not end the search: KXClient64.exe is still looked for before
    // KXMain.exe is found and chosen.
    const TraceCase row{"both builds", {}, run.commandLine, {}, Ending::Started, "KXMain.exe",
                        kNoParameters,
                        {"working directory: @", "marker found: @ImpTrusk.hrb",
                         "candidate missing: @KXServer64.exe",
                         "candidate passed over, a program for a machine this Windows cannot "
                         "run: @KXMain64.exe",
                         "candidate missing: @KXClient64.exe", "candidate found: @KXMain.exe",
                         "chosen: @KXMain.exe", "<command line>",
                         "target started and ended with exit code 0"}};
    std::vector<LaunchRecord> records;
    const std::vector<RunOutcome> outcomes = batch.Run(&records);
    EXPECT_EQ(outcomes[0], EndingOutcome(row.ending, run.directory, row.candidate, row.arguments));
    EXPECT_EQ(records[0].debugStrings, ExpectedTrace(row, run.directory));
}

// A command line too long for Windows: the line shows its first 32,768 bytes and its whole
// length, the debugger gets the line whole, and the next line says why nothing started:
// the line is refused before any start, as every line past 32,766 UTF-16 units is.
TEST(TraceTest, ACommandLineTooLongForWindowsIsCutAndItsFailureNamed) {
    const CaseDirectory app("long");
    Fill(app.path, {Marker(), Probe("KXMain.exe")});
    LauncherRun run{app.path, app.recordPath, "launcher " + std::string(32700, 'p'), {}, ""};
    run.readTrace = true;
    LaunchRecord raw;
    EXPECT_EQ(RunLauncher(run, &raw), EndingOutcome(Ending::StartFails, app.path, "", ""));

    const std::string commandLine = "\"" + app.path + "\\KXMain.exe\"  " + kArgumentHead + " " +
                                    std::string(32700, 'p') + "     ";
    ASSERT_GT(commandLine.size(), 32767u) << "the case itself";
    const std::string lead =
        "launcher: command line (" + std::to_string(commandLine.size()) + " bytes): ";
    const std::string cut = " [cut: " + std::to_string(commandLine.size()) + " bytes in all]\n";
    ASSERT_EQ(raw.debugStrings.size(), 9u);
    EXPECT_EQ(raw.debugStrings[7], lead + commandLine.substr(0, 32768) + cut);

    EXPECT_EQ(raw.debugStrings[8],
              "launcher: not started: in UTF-16 the command line is longer than the 32766 units "
              "that Windows takes\n");
}

}  // namespace
