// The whole launch sequence against the recording host: outcomes, messages, the target
// choice and the order in which the host is asked.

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

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;



TEST(LaunchSequenceTest, TypicalRunStartsKXMainWithTheFilledTemplate) {
    ScriptedMachine machine = AppMachine({"ImpTrusk.hrb", "KXMain.exe"});
    machine.commandLine = R"(launcher 4711 "Q 2")";
    const RecordingHost host = RecordLaunchSequence(machine);

    EXPECT_THAT(host.boxes, IsEmpty());
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0].path, "C:\\App\\KXMain.exe");
    EXPECT_EQ(host.starts[0].arguments, kArgumentHead + " 4711 Q 2    ");
    EXPECT_THAT(host.calls,
                ElementsAre("CurrentDirectory", "RegularFileExists C:\\App\\ImpTrusk.hrb",
                            "RegularFileExists C:\\App\\KXServer64.exe",
                            "RegularFileExists C:\\App\\KXMain64.exe",
                            "RegularFileExists C:\\App\\KXClient64.exe",
                            "RegularFileExists C:\\App\\KXMain.exe",
                            "ImageRunnable C:\\App\\KXMain.exe", "ParameterCount",
                            "Parameter 1", "Parameter 2", "RunAndWait C:\\App\\KXMain.exe"));
}

TEST(LaunchSequenceTest, MissingMarkerShowsOnlyTheFirstMessage) {
    for (const std::vector<std::string>& files :
         {std::vector<std::string>{}, std::vector<std::string>{"KXMain.exe", "KXServer64.exe"}}) {
        SCOPED_TRACE(files.size());
        const RecordingHost host = RecordLaunchSequence(AppMachine(files, {"USERDOMAIN=qrVan"}));
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, "C:\\App\\ImpTrusk.hrb nicht gefunden !");
        EXPECT_EQ(host.boxes[0].caption, "Fehler !");
        EXPECT_EQ(host.boxes[0].style, 0x10u);
        EXPECT_THAT(host.starts, IsEmpty());
        EXPECT_THAT(host.calls, ElementsAre("CurrentDirectory", "RegularFileExists C:\\App\\ImpTrusk.hrb",
                                            "ShowMessageBox " + host.boxes[0].text));
    }
}

TEST(LaunchSequenceTest, NoCandidateShowsTheSecondMessageAndReadsNoParameter) {
    ScriptedMachine machine = AppMachine({"ImpTrusk.hrb"}, {"USERDOMAIN=Lab"});
    machine.commandLine = "launcher a b";
    const RecordingHost host = RecordLaunchSequence(machine);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, kNoTarget);
    EXPECT_EQ(host.boxes[0].caption, "Fehler !");
    EXPECT_EQ(host.boxes[0].style, 0x10u);
    EXPECT_THAT(host.starts, IsEmpty());
    EXPECT_EQ(host.calls.size(), 8u);
    EXPECT_EQ(host.calls[6], "EnvironmentValue USERDOMAIN");
    EXPECT_EQ(host.calls.back(), "ShowMessageBox " + kNoTarget);
}

struct ChoiceCase {
    std::string name;
    std::vector<std::string> files;  // besides the marker
    std::vector<std::string> environment;
    std::string started;  // empty: the second message
    bool readsDomain;
};

TEST(LaunchSequenceTest, ChoosesByPriorityAndDeveloperDomain) {
    const std::vector<ChoiceCase> rows = {
        {"server wins over all", {"KXMain.exe", "KXMain64.exe", "KXServer64.exe"}, {}, "KXServer64.exe", false},
        {"main64 over main", {"KXMain.exe", "KXMain64.exe"}, {}, "KXMain64.exe", false},
        {"client64 over main", {"KXMain.exe", "KXClient64.exe"}, {}, "KXClient64.exe", false},
        {"regular wins in the developer domain", {"KXMain.exe", "KXMainD.exe"}, {"USERDOMAIN=qrVan"}, "KXMain.exe", false},
        {"developer candidate in the domain", {"KXMainD.exe"}, {"USERDOMAIN=qrVan"}, "KXMainD.exe", true},
        {"marker at the start", {"KXMainD.exe"}, {"USERDOMAIN=qrVanLab"}, "KXMainD.exe", true},
        {"marker in the middle", {"KXMainD.exe"}, {"USERDOMAIN=AqrVanB"}, "KXMainD.exe", true},
        {"marker at the end", {"KXMainD.exe"}, {"USERDOMAIN=LabqrVan"}, "KXMainD.exe", true},
        {"variable name in another case", {"KXMainD.exe"}, {"userDomain=qrVan"}, "KXMainD.exe", true},
        {"developer priority", {"KXMainD.exe", "KXMainD64.exe", "KXClientD64.exe"}, {"USERDOMAIN=qrVan"}, "KXClientD64.exe", true},
        {"developer priority without client", {"KXMainD.exe", "KXMainD64.exe"}, {"USERDOMAIN=qrVan"}, "KXMainD64.exe", true},
        {"marker in another letter case", {"KXMainD.exe"}, {"USERDOMAIN=QRVAN"}, "", true},
        {"domain empty", {"KXMainD.exe"}, {"USERDOMAIN="}, "", true},
        {"domain absent", {"KXMainD.exe"}, {}, "", true},
        {"first USERDOMAIN decides", {"KXMainD.exe"}, {"USERDOMAIN=Lab", "USERDOMAIN=qrVan"}, "", true},
        {"developer domain without developer candidate", {}, {"USERDOMAIN=qrVan"}, "", true},
        {"candidate names are case-exact in the fake", {"kxmain.exe"}, {}, "", true},
    };
    for (const ChoiceCase& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> files = row.files;
        files.push_back("ImpTrusk.hrb");
        const RecordingHost host = RecordLaunchSequence(AppMachine(files, row.environment));
        if (row.started.empty()) {
            EXPECT_THAT(host.starts, IsEmpty());
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, kNoTarget);
        } else {
            EXPECT_THAT(host.boxes, IsEmpty());
            ASSERT_EQ(host.starts.size(), 1u);
            EXPECT_EQ(host.starts[0].path, "C:\\App\\" + row.started);
        }
        const int domainReads = static_cast<int>(
            std::count(host.calls.begin(), host.calls.end(), "EnvironmentValue USERDOMAIN"));
        EXPECT_EQ(domainReads, row.readsDomain ? 1 : 0);
    }
}

TEST(LaunchSequenceTest, StopsTestingAtTheFirstCandidateThatExists) {
    ScriptedMachine machine = AppMachine({"ImpTrusk.hrb", "KXMainD64.exe", "KXMainD.exe"},
                                         {"USERDOMAIN=qrVan"});
    const RecordingHost host = RecordLaunchSequence(machine);
    EXPECT_THAT(host.calls,
                ElementsAre("CurrentDirectory", "RegularFileExists C:\\App\\ImpTrusk.hrb",
                            "RegularFileExists C:\\App\\KXServer64.exe",
                            "RegularFileExists C:\\App\\KXMain64.exe",
                            "RegularFileExists C:\\App\\KXClient64.exe",
                            "RegularFileExists C:\\App\\KXMain.exe", "EnvironmentValue USERDOMAIN",
                            "RegularFileExists C:\\App\\KXClientD64.exe",
                            "RegularFileExists C:\\App\\KXMainD64.exe",
                            "ImageRunnable C:\\App\\KXMainD64.exe", "ParameterCount",
                            "RunAndWait C:\\App\\KXMainD64.exe"));
}

// An argument string longer than any Windows takes is not built and no start is tried:
// the run ends as when the start fails, with nothing shown. One byte shorter, the start
// is tried, and Windows decides.
TEST(LaunchSequenceTest, ArgumentStringTooLongForWindowsStartsNothing) {
    struct LimitCase {
        std::string name;
        std::string commandLine;
        int parameters;
        bool started;
        std::string arguments;  // of the start
    };
    const std::vector<LimitCase> rows = {
        {"a chain of placeholders that stays 10^9 bytes", "launcher " + FeedingChain("x"), 4, false, ""},
        {"a chain of placeholders that shrinks back", "launcher " + FeedingChain("\"\""), 4, true,
         kArgumentHead + "      "},
        {"98,302 bytes", "launcher " + std::string(98220, 'v'), 1, false, ""},
        {"98,301 bytes", "launcher " + std::string(98219, 'v'), 1, true,
         kArgumentHead + " " + std::string(98219, 'v') + "     "},
    };
    for (const LimitCase& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMachine machine = AppMachine({"ImpTrusk.hrb", "KXMain.exe"});
        machine.commandLine = row.commandLine;
        const RecordingHost host = RecordLaunchSequence(machine);
        EXPECT_THAT(host.boxes, IsEmpty());
        std::vector<std::string> calls = ThroughRegularCandidates("C:\\App");
        calls.push_back("ImageRunnable C:\\App\\KXMain.exe");
        calls.push_back("ParameterCount");
        for (int i = 1; i <= row.parameters; ++i) {
            calls.push_back("Parameter " + std::to_string(i));
        }
        if (row.started) {
            calls.push_back("RunAndWait C:\\App\\KXMain.exe");
        }
        EXPECT_THAT(host.calls, ElementsAreArray(calls));
        ASSERT_EQ(host.starts.size(), row.started ? 1u : 0u);
        if (row.started) {
            EXPECT_EQ(host.starts[0].arguments, row.arguments);
        }
    }
}

TEST(LaunchSequenceTest, WorkingDirectoryGetsOneBackslash) {
    struct DirectoryCase {
        std::string current;
        std::string markerPath;
    };
    const std::vector<DirectoryCase> rows = {
        {"C:\\Prog", "C:\\Prog\\ImpTrusk.hrb"},
        {"C:\\", "C:\\ImpTrusk.hrb"},
        {"", "\\ImpTrusk.hrb"},
        {"\\\\server\\share\\dir\\", "\\\\server\\share\\dir\\ImpTrusk.hrb"},
        {"c:\\MiXeD/Case", "c:\\MiXeD/Case\\ImpTrusk.hrb"},
    };
    for (const DirectoryCase& row : rows) {
        SCOPED_TRACE(row.current);
        ScriptedMachine machine;
        machine.currentDirectory = row.current;
        const RecordingHost host = RecordLaunchSequence(machine);
        ASSERT_GE(host.calls.size(), 2u);
        EXPECT_EQ(host.calls[1], "RegularFileExists " + row.markerPath);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, row.markerPath + " nicht gefunden !");
    }
}

TEST(LaunchSequenceTest, LongWorkingDirectoryCutsOnlyTheMessage) {
    // 3 + 240 bytes of directory: marker path 256 bytes, message 273 bytes.
    const std::string directory = "C:\\" + std::string(240, 'd');
    ScriptedMachine missing;
    missing.currentDirectory = directory;
    const RecordingHost shown = RecordLaunchSequence(missing);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].text, (directory + "\\ImpTrusk.hrb nicht gefunden !").substr(0, 255));
    EXPECT_EQ(shown.calls[1], "RegularFileExists " + directory + "\\ImpTrusk.hrb");

    ScriptedMachine present;
    present.currentDirectory = directory;
    present.regularFiles = {directory + "\\ImpTrusk.hrb", directory + "\\KXServer64.exe"};
    const RecordingHost started = RecordLaunchSequence(present);
    ASSERT_EQ(started.starts.size(), 1u);
    EXPECT_EQ(started.starts[0].path, directory + "\\KXServer64.exe");
}

}  // namespace
