// The start as administrator against the recording host: taken after an ordinary start
// that Windows refused with error 740 and after no other answer, once, with the same
// file, arguments and working directory; and what its outcome leaves in the trace.

#include "launcher/launch_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/feeding_chain.h"
#include "tests/support/launcher_expectations.h"
#include "tests/support/recording_host.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const std::string kElevationText = "The requested operation requires elevation.";
const std::string kNowElevated =
    "launcher: the target asks for administrator rights: starting it as administrator, "
    "through the Windows prompt";

// KXMain.exe and the marker in `directory`, started with `commandLine`; the ordinary
// start answers `error`.
ScriptedMachine RefusedWith(std::uint32_t error, const std::string& directory = "C:\\App",
                            const std::string& commandLine = "launcher 4711") {
    ScriptedMachine machine = ScriptedMachineIn(directory, {"ImpTrusk.hrb", "KXMain.exe"});
    machine.commandLine = commandLine;
    machine.startFails = true;
    machine.failedStart = RunReport{false, false, 0, error,
                                    error == kErrorElevationRequired ? kElevationText : "text"};
    return machine;
}

TEST(ElevatedStartTest, ErrorElevationRequiredStartsTheSameFileOnceAsAdministrator) {
    ScriptedMachine machine = RefusedWith(kErrorElevationRequired, "C:\\App",
                                          R"(launcher "Q 2" x)");
    machine.elevatedRun = RunReport{true, true, 7, 0, ""};
    const RecordingHost host = RecordLaunchSequence(machine);

    const std::string arguments = kArgumentHead + " Q 2 x    ";
    ASSERT_EQ(host.elevatedStarts.size(), 1u);
    EXPECT_EQ(host.elevatedStarts[0].path, "C:\\App\\KXMain.exe");
    EXPECT_EQ(host.elevatedStarts[0].arguments, arguments);
    EXPECT_EQ(host.elevatedStarts[0].directory, "C:\\App\\");
    EXPECT_THAT(host.boxes, IsEmpty());
    std::vector<std::string> calls = ThroughRegularCandidates("C:\\App");
    for (const char* call : {"ImageRunnable C:\\App\\KXMain.exe", "ParameterCount", "Parameter 1",
                             "Parameter 2", "RunAndWait C:\\App\\KXMain.exe",
                             "RunElevatedAndWait C:\\App\\KXMain.exe"}) {
        calls.push_back(call);
    }
    EXPECT_THAT(host.calls, ElementsAreArray(calls));

    // The trace of the same run whose ordinary start succeeds, up to its outcome line;
    // then the refusal, the start as administrator and its outcome.
    ScriptedMachine ordinary = machine;
    ordinary.startFails = false;
    std::vector<std::string> lines = RecordLaunchSequence(ordinary).trace;
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.back(), "launcher: target started and ended with exit code 0");
    lines.pop_back();
    for (const std::string& line :
         {"launcher: start failed: error 740: " + kElevationText, kNowElevated,
          std::string("launcher: target started as administrator and ended with exit code 7")}) {
        lines.push_back(line);
    }
    EXPECT_THAT(host.trace, ElementsAreArray(lines));
}

// The directory handed on is the working directory, as the ordinary start has it: the
// root keeps its one backslash, and a failed directory query gives "\" rather than none.
TEST(ElevatedStartTest, TheWorkingDirectoryIsAlwaysGiven) {
    struct DirectoryCase {
        std::string current;
        std::string directory;
    };
    const std::vector<DirectoryCase> rows = {
        {"D:\\Produkt\\Bin", "D:\\Produkt\\Bin\\"},
        {"C:\\", "C:\\"},
        {"", "\\"},
    };
    for (const DirectoryCase& row : rows) {
        SCOPED_TRACE(row.current);
        ScriptedMachine machine = RefusedWith(kErrorElevationRequired);
        machine.currentDirectory = row.current;
        machine.regularFiles = {row.directory + "ImpTrusk.hrb", row.directory + "KXMain.exe"};
        const RecordingHost host = RecordLaunchSequence(machine);
        ASSERT_EQ(host.elevatedStarts.size(), 1u);
        EXPECT_EQ(host.elevatedStarts[0].directory, row.directory);
        EXPECT_EQ(host.elevatedStarts[0].path, row.directory + "KXMain.exe");
    }
}

TEST(ElevatedStartTest, NoOtherFailureOfTheOrdinaryStartIsTriedAgain) {
    // Missing, access denied, no program, path too long, declined (only ever an answer of
    // the elevated start), and the codes on either side of 740.
    for (const std::uint32_t error : {2u, 5u, 193u, 206u, 1223u, 739u, 741u}) {
        SCOPED_TRACE(error);
        const RecordingHost host = RecordLaunchSequence(RefusedWith(error));
        EXPECT_THAT(host.elevatedStarts, IsEmpty());
        EXPECT_EQ(host.calls.back(), "RunAndWait C:\\App\\KXMain.exe");
        EXPECT_EQ(host.trace.back(),
                  "launcher: start failed: error " + std::to_string(error) + ": text");
        EXPECT_THAT(host.boxes, IsEmpty());
    }
    // A start that succeeds is never followed by a second one, whatever the exit code.
    ScriptedMachine started = RefusedWith(kErrorElevationRequired);
    started.startFails = false;
    started.finishedRun = RunReport{true, true, kErrorElevationRequired, 0, ""};
    const RecordingHost host = RecordLaunchSequence(started);
    EXPECT_THAT(host.elevatedStarts, IsEmpty());
    EXPECT_EQ(host.trace.back(), "launcher: target started and ended with exit code 740");
}

TEST(ElevatedStartTest, TheLastLineSaysWhatBecameOfTheStartAsAdministrator) {
    struct OutcomeCase {
        std::string name;
        RunReport report;
        std::string line;
    };
    RunReport noProcess{true, false, 0, 0, ""};
    noProcess.noProcess = true;
    const std::vector<OutcomeCase> rows = {
        {"ended with 0", {true, true, 0, 0, ""},
         "launcher: target started as administrator and ended with exit code 0"},
        {"ended with a large code", {true, true, 0xC0000409, 0, ""},
         "launcher: target started as administrator and ended with exit code 3221226505 "
         "(0xC0000409)"},
        {"declined at the prompt", {false, false, 0, 1223, "The operation was canceled by the user."},
         "launcher: start as administrator failed: error 1223: The operation was canceled by "
         "the user."},
        {"another failure, without a system text", {false, false, 0, 1155, ""},
         "launcher: start as administrator failed: error 1155"},
        {"another failure, its text on one line", {false, false, 0, 5, "Access\r\nis denied."},
         R"(launcher: start as administrator failed: error 5: Access\x0D\x0Ais denied.)"},
        {"no process handed back", noProcess,
         "launcher: target started as administrator, but Windows gave no process to wait for"},
        {"the wait failed", {true, false, 0, 6, "The handle is invalid."},
         "launcher: target started as administrator, but waiting for its end failed: error 6: "
         "The handle is invalid."},
    };
    for (const OutcomeCase& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMachine machine = RefusedWith(kErrorElevationRequired);
        machine.elevatedRun = row.report;
        const RecordingHost host = RecordLaunchSequence(machine);
        ASSERT_GE(host.trace.size(), 3u);
        EXPECT_EQ(host.trace[host.trace.size() - 3],
                  "launcher: start failed: error 740: " + kElevationText);
        EXPECT_EQ(host.trace[host.trace.size() - 2], kNowElevated);
        EXPECT_EQ(host.trace.back(), row.line);
        // Whatever the second start came to: it was the last call, no third start, no box.
        EXPECT_EQ(host.calls.back(), "RunElevatedAndWait C:\\App\\KXMain.exe");
        EXPECT_EQ(host.elevatedStarts.size(), 1u);
        EXPECT_THAT(host.boxes, IsEmpty());
    }
}

// An argument string too long for any Windows is started neither way.
TEST(ElevatedStartTest, AnArgumentStringTooLongIsStartedNeitherWay) {
    for (const std::string& commandLine :
         {"launcher " + std::string(98220, 'v'), "launcher " + FeedingChain("x")}) {
        SCOPED_TRACE(commandLine.substr(0, 40));
        const RecordingHost host =
            RecordLaunchSequence(RefusedWith(kErrorElevationRequired, "C:\\App", commandLine));
        EXPECT_THAT(host.elevatedStarts, IsEmpty());
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "RunAndWait C:\\App\\KXMain.exe"),
                  0);
        EXPECT_THAT(host.trace.back(), ::testing::StartsWith("launcher: not started: "));
    }
}

// In a deep folder the start as administrator goes on to the short form after any refusal
// of the whole path but a declined prompt, and the trace names each refusal with its
// error, then the form it was started by and the line the shell was handed with it (the
// short form, two blanks, the arguments, as the launcher counts them), or why none
// started.
TEST(ElevatedStartTest, InADeepFolderTheTraceNamesEachRefusalAndTheShortFormsLine) {
    const std::string folder = "C:\\" + std::string(246, 'd');
    const std::string path = folder + "\\KXMain.exe";
    ASSERT_EQ(path.size(), 260u);
    const std::string shortForm = "C:\\DDDDDD~1\\KXMAIN.EXE";
    const std::string longer =
        "launcher: the path has 260 characters, more than the 259 this Windows starts a "
        "program by";
    const std::string shortLine = "\"" + shortForm + "\"  " + kArgumentHead + " 4711     ";
    const std::string shortLineTraced =
        "launcher: command line (" + std::to_string(shortLine.size()) + " bytes): " + shortLine;
    const std::string neither =
        "launcher: not started: the path has 260 characters, more than the 259 this Windows "
        "starts a program by, and this Windows starts it by neither that nor a short form; a "
        "product folder of at most 248 characters takes it";
    const std::string declined = "The operation was canceled by the user.";
    struct DeepCase {
        std::string name;
        RunReport report;
        std::vector<std::string> lastLines;  // after the line that starts as administrator
    };
    const auto refusedFirst = [](RunReport report, std::uint32_t error, std::string text) {
        report.wholePathError = error;
        report.wholePathErrorText = std::move(text);
        return report;
    };
    const std::vector<DeepCase> rows = {
        {"the whole path refused with error 5, started by the short form",
         refusedFirst({true, true, 0, 0, "", 260, shortForm, false}, 5, "Access is denied."),
         {"launcher: the shell refused the whole path: error 5: Access is denied.",
          longer + ", so it is started by its short form: " + shortForm, shortLineTraced,
          "launcher: target started as administrator and ended with exit code 0"}},
        {"the short form refused too",
         refusedFirst({false, false, 0, 2, "%1 is not there.", 260, shortForm, true}, 5,
                      "Access to %1 is denied."),
         {"launcher: the shell refused the whole path: error 5: Access to " + path +
              " is denied.",
          "launcher: the shell refused the short form: error 2: " + shortForm + " is not there.",
          neither}},
        {"the short form declined at the prompt",
         refusedFirst({false, false, 0, 1223, declined, 260, shortForm, false}, 3,
                      "The path was not found."),
         {"launcher: the shell refused the whole path: error 3: The path was not found.",
          longer + ", so it is started by its short form: " + shortForm, shortLineTraced,
          "launcher: start as administrator failed: error 1223: " + declined}},
        {"the whole path declined at the prompt: nothing more",
         {false, false, 0, 1223, declined, 260, "", false},
         {"launcher: start as administrator failed: error 1223: " + declined}},
    };
    for (const DeepCase& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMachine machine = RefusedWith(kErrorElevationRequired, folder);
        machine.elevatedRun = row.report;
        const RecordingHost host = RecordLaunchSequence(machine);
        ASSERT_EQ(host.elevatedStarts.size(), 1u);
        EXPECT_EQ(host.elevatedStarts[0].arguments, kArgumentHead + " 4711     ");
        const auto elevated = std::find(host.trace.begin(), host.trace.end(), kNowElevated);
        ASSERT_NE(elevated, host.trace.end());
        EXPECT_THAT(std::vector<std::string>(elevated + 1, host.trace.end()),
                    ElementsAreArray(row.lastLines));
    }
}

}  // namespace
