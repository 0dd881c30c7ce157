// The launch sequence in deep product folders and where a test fails for a reason: the
// decision is the same as when nothing is there, the trace says why; and a path longer
// than Windows starts a program by is traced with the form the host started it by, or
// with the limit and what to do when no form fits.

#include "launcher/launch_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/launcher_expectations.h"
#include "tests/support/recording_host.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct ReasonCase {
    std::string name;
    std::string path;  // whose test fails
    FileTest test;
    std::string line;  // the trace line for it
};

TEST(FailedFileTestTest, TheReasonIsTracedAndTheDecisionStaysAsForAMissingFile) {
    const std::string server = "C:\\App\\KXServer64.exe";
    const std::string marker = "C:\\App\\ImpTrusk.hrb";
    const std::vector<ReasonCase> rows = {
        {"access denied", server, {false, 5, "Access is denied."},
         "launcher: candidate could not be tested, error 5 (Access is denied.): " + server},
        {"a network path that is gone", server, {false, 53, "The network path was not found."},
         "launcher: candidate could not be tested, error 53 (The network path was not "
         "found.): " + server},
        {"a name too long for the query", server,
         {false, 206, "The filename or extension is too long."},
         "launcher: candidate could not be tested, error 206 (The filename or extension is too "
         "long.): " + server},
        {"the text's insert is the path", server, {false, 1920, "%1 cannot be accessed."},
         "launcher: candidate could not be tested, error 1920 (" + server +
             " cannot be accessed.): " + server},
        {"no system text", server, {false, 15100, ""},
         "launcher: candidate could not be tested, error 15100: " + server},
        {"a control byte in the text", server, {false, 5, "Access\r\nis denied."},
         "launcher: candidate could not be tested, error 5 (Access\\x0D\\x0Ais denied.): " +
             server},
        {"a missing folder on the way is plainly missing", server, {false, 3, ""},
         "launcher: candidate missing: " + server},
        {"a directory of the name is missing", server, {false, 0, ""},
         "launcher: candidate missing: " + server},
        {"the marker", marker, {false, 5, "Access is denied."},
         "launcher: marker could not be tested, error 5 (Access is denied.): " + marker},
    };
    for (const ReasonCase& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMachine machine = AppMachine({"ImpTrusk.hrb", "KXMain.exe"});
        machine.regularFiles.erase(row.path);
        const RecordingHost plain = RecordLaunchSequence(machine);
        machine.failedTests[row.path] = row.test;
        const RecordingHost failed = RecordLaunchSequence(machine);

        EXPECT_THAT(failed.calls, ElementsAreArray(plain.calls));
        EXPECT_EQ(failed.boxes.size(), plain.boxes.size());
        EXPECT_EQ(failed.starts.size(), plain.starts.size());
        ASSERT_EQ(failed.trace.size(), plain.trace.size());
        // Every line but the one for that path is the same.
        for (std::size_t i = 0; i < plain.trace.size(); ++i) {
            if (plain.trace[i].find(row.path) != std::string::npos &&
                plain.trace[i].find(" missing: ") != std::string::npos) {
                EXPECT_EQ(failed.trace[i], row.line);
            } else {
                EXPECT_EQ(failed.trace[i], plain.trace[i]);
            }
        }
    }
}

// A folder of 245 characters: KXServer64.exe's path has 260, one more than every Windows
// starts a program by. The launcher hands the host the whole path; the host's report says
// how it was started.
struct FormCase {
    std::string name;
    bool startFails;
    RunReport report;
    std::vector<std::string> lastLines;
};

TEST(DeepFolderStartTest, TheTraceSaysWhichFormStartedOrWhyNoneCould) {
    const std::string folder = "C:\\" + std::string(242, 'd');
    const std::string path = folder + "\\KXServer64.exe";
    ASSERT_EQ(path.size(), 260u);
    const std::string shortForm = "C:\\DDDDDD~1\\KXSERV~1.EXE";
    const std::string longer =
        "launcher: the path has 260 characters, more than the 259 this Windows starts a "
        "program by";
    const std::string neither =
        "launcher: not started: the path has 260 characters, more than the 259 this Windows "
        "starts a program by, and this Windows starts it by neither that nor a short form; a "
        "product folder of at most 244 characters takes it";
    // The line Windows was handed: the short form in quotes, two blanks, the arguments (no
    // parameters: the template's head and its six blanks).
    const std::string shortLine = "\"" + shortForm + "\"  " + kArgumentHead + "      ";
    const std::string shortLineTraced =
        "launcher: command line (" + std::to_string(shortLine.size()) + " bytes): " + shortLine;
    RunReport another{false, false, 0, 0, "", 260, shortForm, true};
    another.shortFormNamesAnother = true;
    const std::vector<FormCase> rows = {
        {"started by its short form", false, {true, true, 0, 0, "", 260, shortForm, false},
         {longer + ", so it is started by its short form: " + shortForm, shortLineTraced,
          "launcher: target started and ended with exit code 0"}},
        {"the short form's start failed", true,
         {false, false, 0, 5, "Access is denied.", 260, shortForm, false},
         {longer + ", so it is started by its short form: " + shortForm, shortLineTraced,
          "launcher: start failed: error 5: Access is denied."}},
        {"the short form names another file", true, another,
         {"launcher: not started: the path has 260 characters, more than the 259 this Windows "
          "starts a program by, and its short form names another file than the one tested: " +
          shortForm}},
        {"this Windows took the whole path", false, {true, true, 0, 0, "", 260, "", false},
         {"launcher: target started and ended with exit code 0"}},
        {"no short form that fits", true, {false, false, 0, 123, "Invalid name.", 260, "", true},
         {neither}},
        {"a short form, refused too", true,
         {false, false, 0, 2, "File not found.", 260, shortForm, true},
         {neither}},
    };
    for (const FormCase& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMachine machine = ScriptedMachineIn(folder, {"ImpTrusk.hrb", "KXServer64.exe",
                                                             "KXMain.exe"});
        machine.startFails = row.startFails;
        (row.startFails ? machine.failedStart : machine.finishedRun) = row.report;
        const RecordingHost host = RecordLaunchSequence(machine);

        EXPECT_THAT(host.boxes, IsEmpty());
        ASSERT_FALSE(host.calls.empty());
        EXPECT_EQ(host.calls.back(), "RunAndWait " + path);
        ASSERT_GE(host.trace.size(), 4 + row.lastLines.size());
        EXPECT_EQ(host.trace[3], "launcher: chosen: " + path);
        EXPECT_EQ(host.trace[4].rfind("launcher: command line (", 0), 0u) << host.trace[4];
        const std::vector<std::string> last(host.trace.begin() + 5, host.trace.end());
        EXPECT_THAT(last, ElementsAreArray(row.lastLines));
    }
}

// However deep the folder, each path is tested whole and the first candidate found is
// the one handed to the start: never a lower-priority one, on a developer machine too.
TEST(DeepFolderStartTest, TheHighestPriorityCandidateIsHandedOnWhole) {
    const std::string folder = "C:\\" + std::string(255, 'd');
    for (const std::vector<std::string>& files :
         {std::vector<std::string>{"ImpTrusk.hrb", "KXServer64.exe", "KXMain.exe"},
          std::vector<std::string>{"ImpTrusk.hrb", "KXServer64.exe", "KXMainD.exe"}}) {
        SCOPED_TRACE(files[2]);
        const RecordingHost host =
            RecordLaunchSequence(ScriptedMachineIn(folder, files, {"USERDOMAIN=qrVan"}));
        EXPECT_THAT(host.calls,
                    ElementsAreArray({std::string("CurrentDirectory"),
                                      "RegularFileExists " + folder + "\\ImpTrusk.hrb",
                                      "RegularFileExists " + folder + "\\KXServer64.exe",
                                      "ImageRunnable " + folder + "\\KXServer64.exe",
                                      std::string("ParameterCount"),
                                      "RunAndWait " + folder + "\\KXServer64.exe"}));
        EXPECT_THAT(host.boxes, IsEmpty());
    }
}

}  // namespace
