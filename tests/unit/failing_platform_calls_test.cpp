// The launch sequence when the platform fails it: the module-name query, a command line
// without tokens, no environment block, the current-directory query (the Windows layer
// then answers "."), the start of the target. Each run still goes to its end, shows at
// most the one message that applies, reads no parameter it has no count for, and starts
// only a file it tested and found.

#include "launcher/launch_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/launcher_expectations.h"
#include "tests/support/recording_host.h"

namespace {

using ::testing::ElementsAreArray;


// What the Windows layer's CurrentDirectory yields when GetCurrentDirectoryA fails.
const std::string kFailedDirectory = ".";

// Takes the first list by value, so the caller's list stays as it was and the longer copy is
// returned.
std::vector<std::string> Then(std::vector<std::string> calls, const std::vector<std::string>& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

// One scripted failure and all it may lead to. The call list is the complete run in order, so an
// additional query fails the row just as a missing one does.
struct FailureCase {
    std::string name;
    ScriptedMachine machine;
    std::vector<std::string> calls;
    std::vector<std::string> boxTexts;
    // Holds successful starts only: a refused start appears among the calls as RunAndWait but adds
    // no path here.
    std::vector<std::string> startedPaths;
    std::string arguments;  // of the one start, when there is one
};

std::vector<FailureCase> FailureCases() {
    std::vector<FailureCase> rows;

    ScriptedMachine noModuleName = ScriptedMachineIn("C:\\App", {"ImpTrusk.hrb", "KXMain.exe"});
    // An empty name stands for the failed query. The run must not notice it, since it reads
    // parameters from 1 upward: the a of the command line is parameter 1 and still reaches the
    // target.
    noModuleName.moduleFileName.clear();
    noModuleName.commandLine = "launcher a";
    rows.push_back({"module-name query failed: parameter 0 is never asked for", noModuleName,
                    Then(ThroughRegularCandidates("C:\\App"),
                         {"ImageRunnable C:\\App\\KXMain.exe", "ParameterCount", "Parameter 1",
                          "RunAndWait C:\\App\\KXMain.exe"}),
                    {}, {"C:\\App\\KXMain.exe"}, kArgumentHead + " a     "});

    // The first pair spells out its type because the list's element type is deduced from it; the
    // second, in bare braces, is then converted. Its line mixes blank, tab, line ends and two
    // control characters, all of which must separate and none of which may become a token.
    for (const auto& [name, line] : {std::pair<std::string, std::string>{"empty command line", ""},
                                     {"command line of separators only", " \t\r\n\x01\x1F "}}) {
        ScriptedMachine noTokens = ScriptedMachineIn("C:\\App", {"ImpTrusk.hrb", "KXMain.exe"});
        noTokens.commandLine = line;
        // Without parameters the arguments end in six blanks, one before each of six empty places.
        // With the single parameter a, as in the row above, the same tail is a blank, the a and
        // five blanks.
        rows.push_back({name + ": count below 1, no parameter read", noTokens,
                        Then(ThroughRegularCandidates("C:\\App"),
                             {"ImageRunnable C:\\App\\KXMain.exe", "ParameterCount",
                              "RunAndWait C:\\App\\KXMain.exe"}),
                        {}, {"C:\\App\\KXMain.exe"}, kArgumentHead + "      "});
    }

    // The block would name the developer domain; with no block handed over it counts as absent.
    ScriptedMachine noBlock = ScriptedMachineIn("C:\\App", {"ImpTrusk.hrb", "KXMainD.exe"});
    noBlock.environmentBlock = EnvironmentBlock({"USERDOMAIN=qrVan"});
    noBlock.environmentBlockMissing = true;
    // The variable is still asked for, but no developer candidate may be queried between that call
    // and the message, although KXMainD.exe exists. Nothing is started, so the empty argument
    // string is never compared.
    rows.push_back({"no environment block: not in the developer domain", noBlock,
                    Then(ThroughRegularCandidates("C:\\App"),
                         {"EnvironmentValue USERDOMAIN", "ShowMessageBox " + kNoTarget}),
                    {kNoTarget}, {}, ""});

    // The directory "." gets its backslash like any other, giving .\ImpTrusk.hrb. A missing marker
    // ends the run at once: no candidate is queried, and the message names the path that was asked
    // about.
    rows.push_back({"current directory failed, marker missing", ScriptedMachineIn(kFailedDirectory, {}),
                    {"CurrentDirectory", "RegularFileExists .\\ImpTrusk.hrb",
                     "ShowMessageBox .\\ImpTrusk.hrb nicht gefunden !"},
                    {".\\ImpTrusk.hrb nicht gefunden !"}, {}, ""});

    rows.push_back({"current directory failed, regular candidate",
                    ScriptedMachineIn(kFailedDirectory, {"ImpTrusk.hrb", "KXMain.exe"}),
                    Then(ThroughRegularCandidates(kFailedDirectory),
                         {"ImageRunnable .\\KXMain.exe", "ParameterCount", "RunAndWait .\\KXMain.exe"}),
                    {}, {".\\KXMain.exe"}, kArgumentHead + "      "});

    // The developer candidates come after the regular ones and the domain lookup. KXClientD64.exe
    // is asked for first and is absent, so the run goes on to KXMainD64.exe.
    ScriptedMachine developerHere = ScriptedMachineIn(kFailedDirectory, {"ImpTrusk.hrb", "KXMainD64.exe"});
    developerHere.environmentBlock = EnvironmentBlock({"USERDOMAIN=qrVan"});
    rows.push_back({"current directory failed, developer candidate", developerHere,
                    Then(ThroughRegularCandidates(kFailedDirectory),
                         {"EnvironmentValue USERDOMAIN", "RegularFileExists .\\KXClientD64.exe",
                          "RegularFileExists .\\KXMainD64.exe", "ImageRunnable .\\KXMainD64.exe",
                          "ParameterCount",
                          "RunAndWait .\\KXMainD64.exe"}),
                    {}, {".\\KXMainD64.exe"}, kArgumentHead + "      "});

    ScriptedMachine startFails = ScriptedMachineIn("C:\\App", {"ImpTrusk.hrb", "KXMain.exe"});
    startFails.commandLine = "launcher 4711";
    startFails.startFails = true;
    // The list ends with RunAndWait, so the failure scripted by default must not be error 740,
    // which would add a start as administrator. With no successful start recorded, the arguments
    // are not compared either.
    rows.push_back({"start failed: nothing follows, no message", startFails,
                    Then(ThroughRegularCandidates("C:\\App"),
                         {"ImageRunnable C:\\App\\KXMain.exe", "ParameterCount", "Parameter 1",
                          "RunAndWait C:\\App\\KXMain.exe"}),
                    {}, {}, ""});

    ScriptedMachine everything = ScriptedMachineIn(kFailedDirectory, {"ImpTrusk.hrb", "KXMain.exe"});
    everything.moduleFileName.clear();
    everything.commandLine.clear();
    // This leaves no mark on the expected calls: KXMain.exe is found among the regular candidates,
    // so the environment is not consulted.
    everything.environmentBlockMissing = true;
    everything.startFails = true;
    rows.push_back({"every query and the start fail at once", everything,
                    Then(ThroughRegularCandidates(kFailedDirectory),
                         {"ImageRunnable .\\KXMain.exe", "ParameterCount", "RunAndWait .\\KXMain.exe"}),
                    {}, {}, ""});
    return rows;
}

// A start names a path that was asked about before it and that exists.
bool StartedOnlyWhatWasTested(const RecordingHost& host) {
    for (std::size_t i = 0; i < host.calls.size(); ++i) {
        const std::string prefix = "RunAndWait ";
        // Position 0 anchors the match to the beginning of the call; RunElevatedAndWait does not
        // match and is passed over.
        if (host.calls[i].rfind(prefix, 0) != 0) {
            continue;
        }
        const std::string path = host.calls[i].substr(prefix.size());
        // The search stops short of call i, so a query made only after the start does not count.
        // Its end is also the "not found" answer, which is why the next check compares with
        // begin() + i and not with end().
        const auto tested = std::find(host.calls.begin(), host.calls.begin() + i,
                                      "RegularFileExists " + path);
        if (tested == host.calls.begin() + i || host.machine.regularFiles.count(path) == 0) {
            return false;
        }
    }
    // A run without any start passes too; whether one was due is decided by the row's own lists.
    return true;
}

TEST(FailingPlatformCallsTest, EachRunEndsWithAtMostTheMessageThatApplies) {
    for (const FailureCase& row : FailureCases()) {
        SCOPED_TRACE(row.name);
        RecordingHost host(row.machine);
        RunLaunchSequence(host.Operations());

        EXPECT_THAT(host.calls, ElementsAreArray(row.calls));
        std::vector<std::string> boxTexts;
        for (const MessageBoxShown& box : host.boxes) {
            boxTexts.push_back(box.text);
        }
        // An empty expected list demands that no box was shown at all.
        EXPECT_THAT(boxTexts, ElementsAreArray(row.boxTexts));
        std::vector<std::string> startedPaths;
        for (const TargetStart& start : host.starts) {
            startedPaths.push_back(start.path);
            EXPECT_EQ(start.arguments, row.arguments);
        }
        EXPECT_THAT(startedPaths, ElementsAreArray(row.startedPaths));
        EXPECT_TRUE(StartedOnlyWhatWasTested(host));
    }
}

}  // namespace
