// launcher-trace.exe among DLLs planted under the names of system DLLs, beside the tool
// and in its current directory, as in a product folder that others can write to, with
// Wine told to prefer such DLLs to its own as Windows does: none of them runs inside the
// tool, whether it runs the launcher, sees the launcher's message, or replays a shortcut,
// and each run ends as it does without them.
//
// The names: the four the launcher's planted-DLL suite plants (those that a message box
// and the shell load by bare name and that are no KnownDLLs), and those that OLE32,
// SHELL32 and USER32 are made of or load, KnownDLLs or not (Windows never takes a KnownDLL
// from a program's folder; Wine, told to prefer native DLLs, does, so they are planted
// too). Not msvcrt.dll, the tool's import like every program's: Wine would take a planted
// one as the import of every program started there, which Windows never does.
//
// Wine hands a started process the DLL overrides of its starter's own environment: under
// Wine the test needs them set for the whole suite (ctest sets PreferPlanted() for the run
// of this test alone); without the launcher's four Wine loads its own DLLs and the test is
// skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/e2e/launcher_trace/trace_tool_path.h"
#include "tests/e2e/launcher_trace/trace_tool_run.h"
#include "tests/e2e/shortcut_file.h"
#include "tests/windows/system_facts.h"

namespace {

const std::vector<std::string> kPlantedNames = {
    "version.dll", "uxtheme.dll", "msimg32.dll", "dwmapi.dll", "comctl32.dll",
    "shlwapi.dll", "propsys.dll", "oleaut32.dll", "gdi32.dll", "imm32.dll", "winmm.dll",
    "rpcrt4.dll", "advapi32.dll", "setupapi.dll", "cfgmgr32.dll", "shcore.dll",
    "sspicli.dll", "secur32.dll", "combase.dll", "windowscodecs.dll", "msctf.dll",
    "userenv.dll", "wintrust.dll", "crypt32.dll", "urlmon.dll", "profapi.dll",
    "bcrypt.dll", "netapi32.dll", "mpr.dll", "apphelp.dll", "usp10.dll", "comdlg32.dll",
    "dbghelp.dll", "psapi.dll", "ole32.dll", "shell32.dll", "user32.dll",
    "explorerframe.dll", "ntshrui.dll", "linkinfo.dll", "cscapi.dll", "srvcli.dll",
    "wldp.dll"};
const std::vector<std::string> kLaunchersPlantedNames = {"version", "uxtheme", "msimg32",
                                                         "dwmapi"};

// The setting that tells Wine to prefer planted DLLs of every name planted here.
std::string PreferPlanted() {
    std::string setting;
    for (const std::string& name : kPlantedNames) {
        setting += (setting.empty() ? "" : ",") + name.substr(0, name.size() - 4);
    }
    return setting + "=n,b";
}

// The DLLs Wine is told to prefer native ones of, as WINEDLLOVERRIDES names them before
// "=n,b".
std::vector<std::string> PreferredNative() {
    char value[4096] = {};
    const DWORD length = GetEnvironmentVariableA("WINEDLLOVERRIDES", value, sizeof(value));
    const std::string overrides = length < sizeof(value) ? std::string(value, length) : "";
    std::vector<std::string> names;
    const std::size_t end = overrides.find("=n,b");
    if (end == std::string::npos) {
        return names;
    }
    for (std::size_t at = 0; at < end;) {
        const std::size_t comma = std::min(overrides.find(',', at), end);
        names.push_back(overrides.substr(at, comma - at));
        at = comma + 1;
    }
    return names;
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

enum class Way { RunsTheLauncher, ReplaysAShortcut };

struct PlantedCase {
    std::string name;
    Way way;
    bool marker;  // else the launcher shows its first message, which the tool reports
};

TEST(TraceToolPlantedLibraryTest, NeverRunsInsideTheTool) {
    ASSERT_FALSE(Programs().plantedLibrary.empty())
        << "the suite was started without --planted-library";
    if (RunsUnderWine()) {
        const std::vector<std::string> preferred = PreferredNative();
        for (const std::string& name : kLaunchersPlantedNames) {
            if (std::find(preferred.begin(), preferred.end(), name) == preferred.end()) {
                GTEST_SKIP() << "run with WINEDLLOVERRIDES=" << PreferPlanted()
                             << ", or Wine loads its own DLLs and nothing planted could run";
            }
        }
    }
    const ComApartment com;
    ASSERT_TRUE(SUCCEEDED(com.result)) << Failed("CoInitializeEx", com.result);
    const std::vector<PlantedCase> rows = {
        {"the launcher run to its target", Way::RunsTheLauncher, true},
        {"the launcher's message, which the tool reads from the screen", Way::RunsTheLauncher, false},
        {"a shortcut replayed", Way::ReplaysAShortcut, true},
    };
    for (const PlantedCase& row : rows) {
        SCOPED_TRACE("case: " + row.name);
        const ScratchDirectory toolFolder("planted-tool");
        const std::string tool = toolFolder.path + "\\launcher-trace.exe";
        Fill(toolFolder.path, {CopyOf("launcher-trace.exe", TraceToolPath())});
        Fill(toolFolder.path, PlantedLibraries(kPlantedNames));
        const CaseDirectory place("planted-trace");
        Fill(place.path, PlantedLibraries(kPlantedNames));
        Fill(place.path, {Probe("KXMain.exe")});
        if (row.marker) {
            Fill(place.path, {Marker()});
        }
        std::string commandLine = Quoted(tool) + " --launcher " + Quoted(Programs().launcher);
        if (row.way == Way::ReplaysAShortcut) {
            const std::string link = place.path + "\\Produkt.lnk";
            ASSERT_EQ(SaveShortcut({Programs().launcher, place.path, "4711", SW_SHOWNORMAL}, link), "");
            commandLine = Quoted(tool) + " " + Quoted(link);
        }
        std::vector<std::string> environment = NeutralEnvironment(true);
        environment.push_back("PROBE_RECORD=" + place.recordPath);
        environment.push_back("PROBE_MARK=" + kUnicodeProbeMark);

        const TraceToolRun run = RunTraceTool({tool, commandLine, place.path, environment});
        ASSERT_TRUE(run.started) << "error " << run.startError;
        EXPECT_EQ(PlantedLibrariesLoaded({toolFolder.path, place.path}, kPlantedNames),
                  std::vector<std::string>{})
            << "planted DLLs ran inside the tool; its output:\n" << run.output;
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_EQ(ReadProbeRecord(place.recordPath, ProbeText::Wide).found, row.marker) << run.output;
        EXPECT_EQ(run.boxes.size(), row.marker ? 0u : 1u) << run.output;
        EXPECT_FALSE(TextsBeginningWith(run.output, "launcher-trace: the launcher ended").empty())
            << run.output;
    }
}

}  // namespace
