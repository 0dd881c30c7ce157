// The trace: how a value is shown in a line, and the lines the launch sequence leaves
// against the recording host, each after the answer it reports.

#include "launcher/trace_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/code_page_lead_bytes.h"
#include "tests/support/feeding_chain.h"
#include "tests/support/launcher_expectations.h"
#include "tests/support/recording_host.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;


// ---- TraceShown -----------------------------------------------------------------------

TEST(TraceShownTest, EscapesControlBytesOnly) {
    struct ShownCase {
        std::string name;
        std::string value;
        std::string shown;
    };
    // The control range is 0x00 to 0x1F and 0x7F; the blank, 0x20, is the first byte left as it
    // is. Backslashes are not doubled, so a path reads as it was given. The zero-byte row passes
    // its length, since the literal would otherwise end at "a".
    const std::vector<ShownCase> rows = {
        {"empty", "", ""},
        {"plain path", R"(C:\App\KXMain.exe)", R"(C:\App\KXMain.exe)"},
        {"quotes, blanks and backslashes as they are", R"("C:\a b\x.exe"  -x \" )",
         R"("C:\a b\x.exe"  -x \" )"},
        {"bytes 0x80..0xFF as they are", "B\xFCro \xA0\xFF", "B\xFCro \xA0\xFF"},
        {"tab, carriage return, line feed", "a\tb\r\nc", R"(a\x09b\x0D\x0Ac)"},
        {"the ends of the control range, and the blank after it", "\x01\x1F \x7F",
         R"(\x01\x1F \x7F)"},
        {"a zero byte", std::string("a\0b", 3), R"(a\x00b)"},
    };
    for (const ShownCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TraceShown(row.value, kSingleByteText), row.shown);
        // The same result is wanted in UTF-8, although 0xFC, 0xA0 and 0xFF form no valid sequence
        // there: ill-formed bytes are shown, not replaced or escaped.
        EXPECT_EQ(TraceShown(row.value, kUtf8Text), row.shown);
    }
    // The literal is split before "d" because a hex escape takes in every hex digit that follows:
    // "\xB3d" would be read as one number. The tab between two multibyte characters is the one
    // byte escaped.
    EXPECT_EQ(TraceShown("\xC5\x81\xC3\xB3" "d\xC5\xBA\t\xF0\x9F\x93\xA6", kUtf8Text),
              "\xC5\x81\xC3\xB3" "d\xC5\xBA\\x09\xF0\x9F\x93\xA6");
}

TEST(TraceShownTest, CutsBeyondTheLimitBetweenWholeEscapes) {
    // The limit is 32768, as the byte counts in the rows show.
    const std::size_t limit = kTraceValueLimit;
    struct CutCase {
        std::string name;
        std::string value;
        std::string shown;
        // Rows that don't depend on the encoding leave this out and get the single-byte one.
        TextEncoding encoding = kSingleByteText;
    };
    // The limit counts bytes as shown, while the note counts bytes of the value. A tab takes four
    // shown bytes: after limit - 4 letters it ends exactly at the limit and stays, after limit - 2
    // it would end two past it and is dropped whole. That value is cut although its own 32767
    // bytes are fewer than the limit.
    const std::vector<CutCase> rows = {
        {"exactly the limit", std::string(limit, 'a'), std::string(limit, 'a')},
        {"one byte over", std::string(limit + 1, 'a'),
         std::string(limit, 'a') + " [cut: 32769 bytes in all]"},
        {"an escape that ends at the limit", std::string(limit - 4, 'a') + "\t",
         std::string(limit - 4, 'a') + R"(\x09)"},
        {"an escape that would cross the limit", std::string(limit - 2, 'a') + "\t",
         std::string(limit - 2, 'a') + " [cut: 32767 bytes in all]"},
        {"a megabyte", std::string(1 << 20, 'a'),
         std::string(limit, 'a') + " [cut: 1048576 bytes in all]"},
        {"932: a lone lead byte that ends the value at the limit counts one byte",
         std::string(limit - 1, 'a') + "\x81", std::string(limit - 1, 'a') + "\x81",
         kCodePage932},
    };
    for (const CutCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TraceShown(row.value, row.encoding), row.shown);
    }
}

// In UTF-8 the cut falls between characters; in a single-byte code page every byte is one.
TEST(TraceShownTest, CutsUtf8BetweenCharacters) {
    const std::size_t limit = kTraceValueLimit;
    // The value has 32767 + 2 + 1 = 32770 bytes, and the two-byte character straddles the limit.
    const std::string value = std::string(limit - 1, 'a') + "\xC5\x82" + "b";  // U+0142
    // In UTF-8 the character would end at byte 32769, so neither of its bytes is shown and the
    // text stops one short of the limit.
    EXPECT_EQ(TraceShown(value, kUtf8Text),
              std::string(limit - 1, 'a') + " [cut: 32770 bytes in all]");
    // Here 0xC5 is a character of its own and takes the last place.
    EXPECT_EQ(TraceShown(value, kSingleByteText),
              std::string(limit - 1, 'a') + "\xC5 [cut: 32770 bytes in all]");
    // The four-byte character ends exactly at the limit and is kept; just the "b" behind it is
    // cut.
    const std::string emoji = std::string(limit - 4, 'a') + "\xF0\x9F\x93\xA6" + "b";
    EXPECT_EQ(TraceShown(emoji, kUtf8Text),
              std::string(limit - 4, 'a') + "\xF0\x9F\x93\xA6 [cut: 32769 bytes in all]");
}

// A value handed over as its beginning: the note gives the whole length, also where the
// beginning itself would fit.
TEST(TraceShownTest, TheBeginningOfALongerValueSaysHowLongItIs) {
    const std::size_t limit = kTraceValueLimit;
    // The third argument is the length of the whole value, and the note reports it instead of the
    // 32778 bytes handed over.
    EXPECT_EQ(TraceShown(std::string(limit + 10, 'a'), kSingleByteText, 100000),
              std::string(limit, 'a') + " [cut: 100000 bytes in all]");
    // The beginning fits the limit exactly, yet the whole is one byte longer, so the note must
    // still appear.
    EXPECT_EQ(TraceShown(std::string(limit, 'a'), kSingleByteText, limit + 1),
              std::string(limit, 'a') + " [cut: 32769 bytes in all]");
    // A whole length equal to the bytes handed over means nothing is missing, and no note is
    // added.
    EXPECT_EQ(TraceShown("abc", kSingleByteText, 3), "abc");
}

TEST(TraceLineTest, PrefixWhatAndValue) {
    EXPECT_EQ(TraceLine("no candidate found"), "launcher: no candidate found");
    // The value goes through the same escaping as TraceShown, so a line feed in a file name can't
    // break the trace line in two.
    EXPECT_EQ(TraceLine("chosen", "C:\\App\\a\nb.exe", kSingleByteText),
              "launcher: chosen: C:\\App\\a\\x0Ab.exe");
}

// ---- The lines of a run ---------------------------------------------------------------


// The lines of every run that gets as far as the last regular candidate, none found.
std::vector<std::string> NoRegularCandidate() {
    // The order is part of the expectation, as the lines are compared by position: directory,
    // marker, then the four regular candidates in the order they are tried.
    return {"launcher: working directory: C:\\App\\",
            "launcher: marker found: C:\\App\\ImpTrusk.hrb",
            "launcher: candidate missing: C:\\App\\KXServer64.exe",
            "launcher: candidate missing: C:\\App\\KXMain64.exe",
            "launcher: candidate missing: C:\\App\\KXClient64.exe",
            "launcher: candidate missing: C:\\App\\KXMain.exe"};
}

// The first list is taken by value, so the append changes a copy and the caller's list stays as it
// was.
std::vector<std::string> Then(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The lines are the whole trace expected of one run on the scripted machine, so an extra line
// fails the row as a missing one does.
struct TraceCase {
    std::string name;
    ScriptedMachine machine;
    std::vector<std::string> lines;
};

std::vector<TraceCase> TraceCases() {
    ScriptedMachine typical = AppMachine({"ImpTrusk.hrb", "KXMain.exe"});
    // The quotes are removed in splitting and not put back: "Q 2" reaches the target's command
    // line as Q 2. Against the 103 bytes of a run without parameters, 4711 and Q 2 add 4 + 3,
    // which gives 110.
    typical.commandLine = R"(launcher 4711 "Q 2")";
    const std::string kNoTargetLines = "launcher: no candidate found";
    ScriptedMachine foreign = AppMachine({"ImpTrusk.hrb", "KXServer64.exe", "KXMain.exe"});
    // The file exists, but its image can't run here. The search must go on to the next candidate
    // instead of choosing it.
    foreign.foreignImages = {"C:\\App\\KXServer64.exe"};
    // USERDOMAIN is judged after the last regular candidate has failed, and it admits when it
    // holds "qrVan" anywhere, as in "Lab-qrVan-Nord". In the row without USERDOMAIN, KXMainD.exe
    // is present yet no line names it, because developer files are not asked about unless
    // admitted. In the last row the search stops at KXMainD64.exe, so KXMainD.exe gets no line
    // either.
    return {
        {"the typical run", typical,
         {"launcher: working directory: C:\\App\\",
          "launcher: marker found: C:\\App\\ImpTrusk.hrb",
          "launcher: candidate missing: C:\\App\\KXServer64.exe",
          "launcher: candidate missing: C:\\App\\KXMain64.exe",
          "launcher: candidate missing: C:\\App\\KXClient64.exe",
          "launcher: candidate found: C:\\App\\KXMain.exe",
          "launcher: chosen: C:\\App\\KXMain.exe",
          "launcher: command line (110 bytes): \"C:\\App\\KXMain.exe\"  " + kArgumentHead +
              " 4711 Q 2    ",
          "launcher: target started and ended with exit code 0"}},
        {"a program this Windows cannot run passed over", foreign,
         {"launcher: working directory: C:\\App\\",
          "launcher: marker found: C:\\App\\ImpTrusk.hrb",
          "launcher: candidate passed over, a program for a machine this Windows cannot run: "
          "C:\\App\\KXServer64.exe",
          "launcher: candidate missing: C:\\App\\KXMain64.exe",
          "launcher: candidate missing: C:\\App\\KXClient64.exe",
          "launcher: candidate found: C:\\App\\KXMain.exe",
          "launcher: chosen: C:\\App\\KXMain.exe",
          "launcher: command line (103 bytes): \"C:\\App\\KXMain.exe\"  " + kArgumentHead +
              "      ",
          "launcher: target started and ended with exit code 0"}},
        {"the marker missing", AppMachine({"KXMain.exe"}),
         {"launcher: working directory: C:\\App\\",
          "launcher: marker missing: C:\\App\\ImpTrusk.hrb",
          "launcher: showing the message: C:\\App\\ImpTrusk.hrb nicht gefunden !"}},
        {"no candidate, USERDOMAIN without the marker",
         AppMachine({"ImpTrusk.hrb"}, {"USERDOMAIN=Lab"}),
         Then(NoRegularCandidate(),
              {"launcher: USERDOMAIN does not admit the developer candidates: Lab",
               kNoTargetLines,
               "launcher: showing the message: Kann die KXMain.EXE nicht finden !"})},
        {"no candidate, USERDOMAIN absent", AppMachine({"ImpTrusk.hrb", "KXMainD.exe"}),
         Then(NoRegularCandidate(),
              {"launcher: USERDOMAIN is empty or not set, so the developer candidates are not "
               "admitted",
               kNoTargetLines,
               "launcher: showing the message: Kann die KXMain.EXE nicht finden !"})},
        {"developer domain, no developer candidate",
         AppMachine({"ImpTrusk.hrb"}, {"USERDOMAIN=qrVan"}),
         Then(NoRegularCandidate(),
              {"launcher: USERDOMAIN admits the developer candidates: qrVan",
               "launcher: candidate missing: C:\\App\\KXClientD64.exe",
               "launcher: candidate missing: C:\\App\\KXMainD64.exe",
               "launcher: candidate missing: C:\\App\\KXMainD.exe", kNoTargetLines,
               "launcher: showing the message: Kann die KXMain.EXE nicht finden !"})},
        {"a developer candidate started",
         AppMachine({"ImpTrusk.hrb", "KXMainD64.exe", "KXMainD.exe"},
                    {"USERDOMAIN=Lab-qrVan-Nord"}),
         Then(NoRegularCandidate(),
              {"launcher: USERDOMAIN admits the developer candidates: Lab-qrVan-Nord",
               "launcher: candidate missing: C:\\App\\KXClientD64.exe",
               "launcher: candidate found: C:\\App\\KXMainD64.exe",
               "launcher: chosen: C:\\App\\KXMainD64.exe",
               "launcher: command line (106 bytes): \"C:\\App\\KXMainD64.exe\"  " + kArgumentHead +
                   "      ",
               "launcher: target started and ended with exit code 0"})},
    };
}

TEST(SequenceTraceTest, EachOutcomeLeavesItsLines) {
    for (const TraceCase& row : TraceCases()) {
        SCOPED_TRACE(row.name);
        EXPECT_THAT(RecordLaunchSequence(row.machine).trace, ElementsAreArray(row.lines));
    }
}

// Each line follows the answer it reports; the message's line comes before the box, so
// the trace shows it while the box waits for OK.
TEST(SequenceTraceTest, EachLineFollowsTheAnswerItReports) {
    ScriptedMachine machine = AppMachine({"ImpTrusk.hrb", "KXClient64.exe"});
    machine.commandLine = "launcher a";
    // The journal holds host calls and trace lines in one sequence, which the trace alone couldn't
    // show. ImageRunnable is asked just for the file that exists, and the parameters are fetched
    // after a target is chosen. The command line is traced before RunAndWait, so it can be read
    // while the target runs.
    EXPECT_THAT(RecordLaunchSequence(machine).journal,
                ElementsAre("CurrentDirectory", "Trace launcher: working directory: C:\\App\\",
                            "RegularFileExists C:\\App\\ImpTrusk.hrb",
                            "Trace launcher: marker found: C:\\App\\ImpTrusk.hrb",
                            "RegularFileExists C:\\App\\KXServer64.exe",
                            "Trace launcher: candidate missing: C:\\App\\KXServer64.exe",
                            "RegularFileExists C:\\App\\KXMain64.exe",
                            "Trace launcher: candidate missing: C:\\App\\KXMain64.exe",
                            "RegularFileExists C:\\App\\KXClient64.exe",
                            "ImageRunnable C:\\App\\KXClient64.exe",
                            "Trace launcher: candidate found: C:\\App\\KXClient64.exe",
                            "Trace launcher: chosen: C:\\App\\KXClient64.exe", "ParameterCount",
                            "Parameter 1",
                            "Trace launcher: command line (108 bytes): "
                            "\"C:\\App\\KXClient64.exe\"  " + kArgumentHead + " a     ",
                            "RunAndWait C:\\App\\KXClient64.exe",
                            "Trace launcher: target started and ended with exit code 0"));

    // The marker is tested before anything else: without it no candidate is asked about, even in a
    // developer domain.
    const RecordingHost missing = RecordLaunchSequence(AppMachine({}, {"USERDOMAIN=qrVan"}));
    EXPECT_THAT(missing.journal,
                ElementsAre("CurrentDirectory", "Trace launcher: working directory: C:\\App\\",
                            "RegularFileExists C:\\App\\ImpTrusk.hrb",
                            "Trace launcher: marker missing: C:\\App\\ImpTrusk.hrb",
                            "Trace launcher: showing the message: C:\\App\\ImpTrusk.hrb nicht "
                            "gefunden !",
                            "ShowMessageBox C:\\App\\ImpTrusk.hrb nicht gefunden !"));
}

// A folder whose name holds a character the code page lacks: the directory the host gives
// has "?" there, so the marker is not looked for (not even where a file of that name is
// scripted), and the first message follows.
TEST(SequenceTraceTest, AFolderTheCodePageCannotWriteIsNamedAndNotLookedIn) {
    // The literal is split so that the "d" isn't taken as a further digit of the hex escape.
    const std::string directory = "C:\\?\xF3" "d?";  // Łódź in code page 1252
    // Both files are scripted in that very folder, so a launcher that looked there would find them
    // and start the target.
    ScriptedMachine machine = ScriptedMachineIn(directory, {"ImpTrusk.hrb", "KXMain.exe"});
    // The number given here is the one the trace line names.
    machine.directoryLackingIn = 1252;
    // The message joins directory and file name with one backslash, while the trace shows the
    // directory with a backslash already at its end.
    const std::string message = directory + "\\ImpTrusk.hrb nicht gefunden !";
    EXPECT_THAT(RecordLaunchSequence(machine).journal,
                ElementsAre("CurrentDirectory",
                            "Trace launcher: working directory: " + directory + "\\",
                            "Trace launcher: marker not looked for: the folder's name holds "
                            "characters that this Windows' ANSI code page, number 1252, cannot "
                            "write; Windows 10 1903 or later can",
                            "Trace launcher: showing the message: " + message,
                            "ShowMessageBox " + message));
}

// A start by the wide call, for a line past what the ANSI call carries, says so before
// what became of it; the start as administrator as well.
TEST(SequenceTraceTest, AStartByTheWideCallIsNamed) {
    const std::string wide =
        "launcher: the command line is longer than the 65535 bytes an ANSI call carries, so it "
        "is handed to Windows in UTF-16, whole";
    const std::string elevated =
        "launcher: the target asks for administrator rights: starting it as administrator, "
        "through the Windows prompt";
    // The fields are started, waited to the end, exit code, error code and system text. Error 740
    // is Windows' answer that the program needs elevation, and it is what leads to the second
    // start.
    RunReport refused{false, false, 0, 740, ""};
    refused.wideLine = true;
    RunReport ended{true, true, 0, 0, ""};
    ended.wideLine = true;
    RunReport failed{false, false, 0, 87, "The parameter is incorrect."};
    failed.wideLine = true;
    // This has the same error and text as the report before it. Just lineTooLong differs, so the
    // row shows that this flag, not error 87, selects the "not started" line.
    RunReport tooLong{false, false, 0, 87, "The parameter is incorrect."};
    tooLong.wideLine = true;
    tooLong.lineTooLong = true;
    // The first report answers the ordinary start and the second the start as administrator; rows
    // that never get that far leave the second empty.
    struct WideCase {
        std::string name;
        bool startFails;
        RunReport ordinary;
        RunReport asAdministrator;
        std::vector<std::string> lastLines;
    };
    // Each start reports its own wide call, so the elevated row has that line twice, once before
    // each outcome. The two rows with error 87 end after one start, as that error doesn't ask for
    // elevation.
    const std::vector<WideCase> rows = {
        {"started and ended", false, ended, {},
         {wide, "launcher: target started and ended with exit code 0"}},
        {"refused by Windows", true, failed, {},
         {wide, "launcher: start failed: error 87: The parameter is incorrect."}},
        {"longer than Windows takes: not handed over, nor tried as administrator", true, tooLong,
         {},
         {wide, "launcher: not started: in UTF-16 the command line is longer than the 32766 "
                "units that Windows takes"}},
        {"started as administrator", true, refused, ended,
         {wide, "launcher: start failed: error 740", elevated, wide,
          "launcher: target started as administrator and ended with exit code 0"}},
    };
    for (const WideCase& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMachine machine = AppMachine({"ImpTrusk.hrb", "KXMain.exe"});
        // The flag tells the host which scripted report to give back, so the row's report has to
        // go into the matching member; in the other one it would not be used.
        machine.startFails = row.startFails;
        (row.startFails ? machine.failedStart : machine.finishedRun) = row.ordinary;
        machine.elevatedRun = row.asAdministrator;
        const std::vector<std::string> trace = RecordLaunchSequence(machine).trace;
        // Eight lines come first: directory, marker, four candidates, the choice and the command
        // line. The check must stop the test here, since index 7 and begin() + 8 below need them.
        ASSERT_EQ(trace.size(), 8 + row.lastLines.size());
        // A search limited to position 0 returns 0 just when the line begins with this text.
        EXPECT_EQ(trace[7].rfind("launcher: command line (", 0), 0u);
        EXPECT_EQ(std::vector<std::string>(trace.begin() + 8, trace.end()), row.lastLines);
    }
}

TEST(SequenceTraceTest, TheLastLineSaysWhatBecameOfTheStart) {
    struct RunCase {
        std::string name;
        bool startFails;
        RunReport report;
        std::string line;
    };
    // Codes up to 0xFFFF are shown in decimal alone; from 0x10000 on, eight hex digits follow,
    // which makes a status such as 0xC0000005 recognizable. A failed start shows its error number,
    // then the system text if there is one, with "%1" filled by the program's path and control
    // bytes escaped. A failed wait is worded differently, because the target may still be running.
    const std::vector<RunCase> rows = {
        {"ended with 3", false, {true, true, 3, 0, ""},
         "launcher: target started and ended with exit code 3"},
        {"ended with the largest code shown in decimal alone", false, {true, true, 0xFFFF, 0, ""},
         "launcher: target started and ended with exit code 65535"},
        {"a larger code also in hexadecimal", false, {true, true, 0x10000, 0, ""},
         "launcher: target started and ended with exit code 65536 (0x00010000)"},
        {"ended by an access violation", false, {true, true, 0xC0000005, 0, ""},
         "launcher: target started and ended with exit code 3221225477 (0xC0000005)"},
        {"the start failed: code and system text, its insert the program's path", true,
         {false, false, 0, 193, "%1 is not a valid Win32 application."},
         "launcher: start failed: error 193: C:\\App\\KXMain.exe is not a valid Win32 "
         "application."},
        {"the start failed: no system text", true, {false, false, 0, 15100, ""},
         "launcher: start failed: error 15100"},
        {"the start failed: a system text with a line feed stays one line", true,
         {false, false, 0, 5, "Access\r\nis denied."},
         R"(launcher: start failed: error 5: Access\x0D\x0Ais denied.)"},
        {"the wait failed", false, {true, false, 0, 6, "The handle is invalid."},
         "launcher: target started, but waiting for its end failed: error 6: The handle is "
         "invalid."},
    };
    for (const RunCase& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMachine machine = AppMachine({"ImpTrusk.hrb", "KXMain.exe"});
        machine.startFails = row.startFails;
        (row.startFails ? machine.failedStart : machine.finishedRun) = row.report;
        const RecordingHost host = RecordLaunchSequence(machine);
        // Stops the test before back() is called on an empty trace, which would be undefined.
        ASSERT_FALSE(host.trace.empty());
        EXPECT_EQ(host.trace.back(), row.line);
        // Whatever Windows answered, the run is the same: one start, no box.
        EXPECT_EQ(host.calls.back(), "RunAndWait C:\\App\\KXMain.exe");
        // A failed start is told in the trace alone; the message boxes belong to a missing marker
        // or a missing candidate.
        EXPECT_TRUE(host.boxes.empty());
    }
}

// The command line's length counts its bytes as handed to Windows; the line shows control
// bytes escaped and a line too long for a debugger cut, while the target gets it whole.
TEST(SequenceTraceTest, CommandLineLineIsExactOrSaysWhereItIsCut) {
    ScriptedMachine control = AppMachine({"ImpTrusk.hrb", "KXMain.exe"});
    // The line feed counts as one byte, giving 103 + 3 = 106, though the trace shows it as four
    // characters.
    control.commandLine = "launcher \"a\nb\"";
    const RecordingHost controlRun = RecordLaunchSequence(control);
    EXPECT_EQ(controlRun.trace.at(7),
              "launcher: command line (106 bytes): \"C:\\App\\KXMain.exe\"  " + kArgumentHead +
                  R"( a\x0Ab     )");

    ScriptedMachine huge = AppMachine({"ImpTrusk.hrb", "KXMain.exe"});
    const std::string value(40000, 'v');
    huge.commandLine = "launcher " + value;
    const RecordingHost hugeRun = RecordLaunchSequence(huge);
    // The reference points into hugeRun, so that host has to stay a named object for as long as
    // the line is used.
    const std::string& line = hugeRun.trace.at(7);
    // A failure prints the first 80 bytes instead of more than 32000.
    EXPECT_EQ(line.rfind("launcher: command line (40103 bytes): \"C:\\App\\KXMain.exe\"  ", 0), 0u)
        << line.substr(0, 80);
    EXPECT_THAT(line, EndsWith(std::string(100, 'v') + " [cut: 40103 bytes in all]"));
    // The limit applies to the value alone; the text before it and the note come on top, so the
    // line is longer than the limit.
    EXPECT_EQ(line.size(), std::string("launcher: command line (40103 bytes): ").size() +
                               kTraceValueLimit + std::string(" [cut: 40103 bytes in all]").size());
    ASSERT_EQ(hugeRun.starts.size(), 1u);
    // The cut is for the trace and must not touch what is started: all 40000 bytes arrive,
    // followed by five blanks.
    EXPECT_EQ(hugeRun.starts[0].arguments, kArgumentHead + " " + value + "     ");
}

// No start is tried for an argument string longer than any Windows takes, and the line
// says so; at the limit itself the command line's line gives its whole length.
TEST(SequenceTraceTest, AnArgumentStringTooLongForAnyWindowsIsNamed) {
    const std::string notStarted =
        "launcher: not started: the argument string would be longer than 98301 bytes, more than "
        "any Windows takes";
    // A run without parameters has 103 bytes, of which 21 are the quoted path and two blanks, so
    // its argument string has 82. With 98220 more it comes to 98302, one over the limit.
    for (const std::string& commandLine :
         {"launcher " + std::string(98220, 'v'), "launcher " + FeedingChain("x")}) {
        SCOPED_TRACE(commandLine.substr(0, 40));
        ScriptedMachine machine = AppMachine({"ImpTrusk.hrb", "KXMain.exe"});
        machine.commandLine = commandLine;
        const RecordingHost host = RecordLaunchSequence(machine);
        // Guards the index size() - 2, which would wrap round to a huge number on a shorter trace.
        ASSERT_GE(host.trace.size(), 2u);
        // The refusal follows the choice directly: no command line is traced, since none is handed
        // over.
        EXPECT_EQ(host.trace[host.trace.size() - 2], "launcher: chosen: C:\\App\\KXMain.exe");
        EXPECT_EQ(host.trace.back(), notStarted);
        EXPECT_TRUE(host.starts.empty());
    }
    ScriptedMachine limit = AppMachine({"ImpTrusk.hrb", "KXMain.exe"});
    // One byte fewer than above: 82 + 98219 = 98301, exactly the limit, so the start goes ahead.
    limit.commandLine = "launcher " + std::string(98219, 'v');
    const RecordingHost host = RecordLaunchSequence(limit);
    // The eight lines up to the command line, and the outcome. The line on the wide call depends
    // on the host's report, not on the length, so it is absent here in spite of 98322 bytes.
    ASSERT_EQ(host.trace.size(), 9u);
    // The count covers the whole command line: the 98301 bytes of the argument string and the 21
    // before it.
    const std::string lead = "launcher: command line (98322 bytes): \"C:\\App\\KXMain.exe\"  ";
    EXPECT_EQ(host.trace[7].rfind(lead, 0), 0u);
    EXPECT_THAT(host.trace[7], EndsWith("vvvv [cut: 98322 bytes in all]"));
    EXPECT_EQ(host.trace[8], "launcher: target started and ended with exit code 0");
}

}  // namespace
