// DLLs planted under the names of system DLLs that a message box loads and that are not
// KnownDLLs, beside the program and in its current directory, with Wine told to prefer
// such DLLs to its own as Windows does: none of them runs while either message or the
// fatal failure report is shown, and each box is shown as it is without them; nor when
// the process loads one of those names by itself after its start; nor when it starts its
// target as administrator, which loads the shell (through a test-only build whose
// ordinary start answers error 740, as Windows does for such a target). The same
// runs through test-only variants show what keeps them out: built with the DLL search as
// Windows sets it, a planted DLL does run, so finding none proves something; built as on
// a Windows 7 without SetDefaultDllDirectories, none runs either.
//
// Wine hands a started process the DLL overrides of its starter's own environment, not
// those of the block it is given: under Wine the suite is run with kPreferPlanted set
// (by ctest, or by the Wine side of the test bundle's run); Windows needs no such setting.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/windows/system_facts.h"

namespace {

const std::vector<std::string> kPlantedNames = {"version.dll", "uxtheme.dll", "msimg32.dll",
                                                "dwmapi.dll"};
const std::string kPreferPlanted = "version,uxtheme,msimg32,dwmapi=n,b";

std::string DllOverrides() {
    char value[256] = {};
    const DWORD length = GetEnvironmentVariableA("WINEDLLOVERRIDES", value, sizeof(value));
    return length < sizeof(value) ? std::string(value, length) : std::string();
}

enum class Shows { FirstMessage, SecondMessage, FatalFailureReport, Nothing, ElevatedStart };

struct PlantCase {
    std::string name;
    Shows shows;
    std::vector<DirectoryEntry> contents;  // of the current directory, besides the DLLs
    std::string crashBody;  // empty: run launcher.exe; else the crash program with this body
};

struct Build {
    std::string name;
    std::string launcher;
    std::string crashProgram;  // empty: the build is run through launcher.exe only
    bool plantedRuns;
    // The same build with an ordinary start that answers error 740, for the rows that
    // start their target as administrator.
    std::string elevationRequired;
};

// One run: the program copied into a folder of its own with the planted DLLs beside it,
// started in a case directory that holds them too.
struct PlantedRun {
    const PlantCase* row;
    const Build* build;
    std::unique_ptr<ScratchDirectory> programFolder;
};

RunOutcome ExpectedOutcome(Shows shows, const std::string& directory, const RunOutcome& seen) {
    switch (shows) {
    case Shows::FirstMessage:
        return MarkerMissingOutcome(directory);
    case Shows::SecondMessage:
        return NoTargetOutcome();
    case Shows::Nothing:
        return RunOutcome{true, 0, {}, {}};
    case Shows::ElevatedStart:
        return EndingOutcome(Ending::StartedAsAdministrator, directory, "KXMain.exe",
                             kNoParameters);
    case Shows::FatalFailureReport:
        break;
    }
    // The address in the report's text is the fatal failure suite's concern.
    const std::string lead = "An unhandled exception occurred at $";
    const std::string text =
        seen.boxes.size() == 1 && seen.boxes[0].text.rfind(lead, 0) == 0 ? seen.boxes[0].text
                                                                         : lead + "...";
    return RunOutcome{true, 217, {{"Error", text, BoxIcon::None, {BoxButton{1, "OK"}}, false}}, {}};
}

TEST(PlantedLibraryTest, NeverRunsInsideTheProgram) {
    const SuitePrograms& programs = Programs();
    for (const std::string* path :
         {&programs.plantedLibrary, &programs.launcherDefaultDllSearch,
          &programs.crashProgramDefaultDllSearch, &programs.launcherWithoutDefaultDllDirectories,
          &programs.launcherElevationRequired, &programs.launcherElevationRequiredDefaultDllSearch,
          &programs.launcherElevationRequiredWithoutDefaultDllDirectories}) {
        ASSERT_FALSE(path->empty()) << "the suite was started without the planted-DLL programs";
    }
    if (RunsUnderWine()) {
        ASSERT_EQ(DllOverrides(), kPreferPlanted)
            << "run with WINEDLLOVERRIDES=" << kPreferPlanted << ", or Wine loads its own DLLs";
    }
    std::vector<PlantCase> rows = {
        {"the first message", Shows::FirstMessage, {}, ""},
        {"the second message", Shows::SecondMessage, {Marker()}, ""},
        {"the fatal failure report", Shows::FatalFailureReport, {}, "access"},
        {"dwmapi.dll loaded by its bare name after the start", Shows::Nothing, {}, "load"},
        {"the start as administrator", Shows::ElevatedStart, {Marker(), Probe("KXMain.exe")}, ""},
    };
    // A start as administrator that would bring up the Windows prompt cannot be run here.
    if (const std::string asks = WhyTheShellWouldAskForAdministrator(); !asks.empty()) {
        std::printf("the start as administrator is left out: %s\n", asks.c_str());
        rows.pop_back();
    }
    const std::vector<Build> builds = {
        {"as shipped", programs.launcher, programs.crashProgram, false,
         programs.launcherElevationRequired},
        {"as on a Windows 7 without SetDefaultDllDirectories",
         programs.launcherWithoutDefaultDllDirectories, "", false,
         programs.launcherElevationRequiredWithoutDefaultDllDirectories},
        {"with the DLL search as Windows sets it (test-only variant)",
         programs.launcherDefaultDllSearch, programs.crashProgramDefaultDllSearch, true,
         programs.launcherElevationRequiredDefaultDllSearch},
    };

    std::vector<PlantedRun> planted;
    CaseBatch batch;
    for (const Build& build : builds) {
        for (const PlantCase& row : rows) {
            const bool crash = !row.crashBody.empty();
            if (crash && build.crashProgram.empty()) {
                continue;
            }
            auto folder = std::make_unique<ScratchDirectory>("program");
            const std::string program = folder->path + "\\launcher.exe";
            const bool elevated = row.shows == Shows::ElevatedStart;
            const std::string& source =
                crash ? build.crashProgram : elevated ? build.elevationRequired : build.launcher;
            Fill(folder->path, {CopyOf("launcher.exe", source)});
            Fill(folder->path, PlantedLibraries(kPlantedNames));
            LauncherRun& run = batch.Add(row.contents);
            Fill(run.directory, PlantedLibraries(kPlantedNames));
            run.program = program;
            run.commandLine = crash ? "launcher.exe " + row.crashBody : "launcher.exe";
            run.readTrace = !crash;
            planted.push_back(PlantedRun{&row, &build, std::move(folder)});
        }
    }
    const std::vector<RunOutcome> outcomes = batch.Run();

    for (std::size_t i = 0; i < planted.size(); ++i) {
        const PlantedRun& run = planted[i];
        const std::string directory = batch.places[i]->path;
        SCOPED_TRACE(run.row->name + ", built " + run.build->name);
        const std::vector<std::string> loaded =
            PlantedLibrariesLoaded({run.programFolder->path, directory}, kPlantedNames);
        if (run.build->plantedRuns) {
            EXPECT_FALSE(loaded.empty())
                << "no planted DLL ran even without the restriction: the test proves nothing";
            continue;
        }
        EXPECT_EQ(loaded, std::vector<std::string>{}) << "planted DLLs ran inside the program";
        EXPECT_EQ(outcomes[i], ExpectedOutcome(run.row->shows, directory, outcomes[i]));
    }
}

}  // namespace
