// The launcher started the way people start it: a shortcut whose target is the launcher,
// "Start in" a product folder whose name holds a blank, with arguments and a Run setting,
// opened by the shell as Explorer opens it (ShellExecuteExW on the .lnk, a process handle
// asked for). The launcher must get the shortcut's folder as its current directory and
// its arguments as its parameters, so that its target receives what a direct start of
// the launcher with the same parameters in the same folder gives it, and the launcher's
// exit must reach the shell's process handle. On Windows the shell also hands on the Run
// setting and the shortcut's own path as the link name, and the launcher passes both to
// its target. Wine 8's shell gives show state 1 whatever the shortcut says, and no link
// name, even to a program it starts straight from a shortcut; and it opens a shortcut
// through the link's own context menu, which hands no process back. There those three are
// left to Windows, and the launcher's exit is read through a handle of the test's own.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"

#include "tests/e2e/driver/launcher_case.h"
#include "tests/e2e/shortcut_file.h"
#include "tests/support/wide_text.h"
#include "tests/windows/system_facts.h"

namespace {

struct ShortcutCase {
    std::string name;
    std::string folder;     // the product folder's name, below the case directory
    std::string arguments;  // the shortcut's, and the direct start's after "launcher.exe"
    std::vector<std::string> parameters;  // as the launcher splits `arguments`
    int run;                              // the Run setting
    std::string windowState;              // how the target's window comes up on Windows
};

std::vector<ShortcutCase> ShortcutCases() {
    return {
        {"Run: Minimized, parameters with a quoted blank", "Mein Produkt",
         R"(4711 "Q 2" -x)", {"4711", "Q 2", "-x"}, SW_SHOWMINNOACTIVE, "minimized"},
        {"Run: Maximized, no arguments", "Produkt 2", "", {}, SW_SHOWMAXIMIZED, "maximized"},
    };
}

// What the Run setting and the link name come to in the target, on Windows: the shell
// passes both on to the launcher, and the launcher passes both on to its target.
void ExpectRunSettingAndLinkName(const ProbeStartup& seen, const ShortcutCase& row,
                                 const std::string& linkPath) {
    const unsigned long flags = std::stoul(seen.flags);
    EXPECT_NE(flags & STARTF_USESHOWWINDOW, 0u) << "no show state: flags " << seen.flags;
    EXPECT_EQ(seen.showWindow, std::to_string(row.run)) << "the Run setting as the show state";
    EXPECT_EQ(seen.showCommand, std::to_string(row.run)) << "the Run setting as nCmdShow";
    EXPECT_EQ(seen.windowState, row.windowState);
    EXPECT_NE(flags & STARTF_TITLEISLINKNAME, 0u) << "no link name: flags " << seen.flags;
    EXPECT_TRUE(NamesTheSameFile(seen.title, linkPath))
        << "the link name " << Escaped(seen.title) << " is not the shortcut " << linkPath;
}

TEST(ShortcutTest, TheLauncherGetsTheShortcutsFolderArgumentsAndRunSetting) {
    const ComApartment com;
    ASSERT_TRUE(SUCCEEDED(com.result)) << Failed("CoInitializeEx", com.result);
    const bool underWine = RunsUnderWine();
    std::string wineGave;  // what Wine's shell handed on instead, for the line left to Windows
    for (const ShortcutCase& row : ShortcutCases()) {
        SCOPED_TRACE("case: " + row.name);
        const CaseDirectory place("shortcut");
        const std::string product = place.path + "\\" + row.folder;
        Fill(place.path, {Directory(row.folder), Directory("Links")});
        Fill(product, {Marker(), Probe("KXMain.exe")});
        const std::string linkPath = place.path + "\\Links\\Produkt starten.lnk";
        const std::string error =
            SaveShortcut({Programs().launcher, product, row.arguments, row.run}, linkPath);
        ASSERT_EQ(error, "") << "the shortcut could not be made";

        const std::string directLine =
            "launcher.exe" + (row.arguments.empty() ? "" : " " + row.arguments);
        const RunOutcome direct = RunLauncher({product, place.recordPath, directLine, {}, ""});
        const RunOutcome started =
            StartedOutcome(product, "KXMain.exe", FilledWith(row.parameters));
        ASSERT_EQ(direct, started) << "the direct start, which the shortcut's is compared with";

        const std::string shellRecord = place.recordPath + ".shell.txt";
        ShellRun shell;
        {
            // Where the launcher must be found while it runs, its target keeps it running.
            const ProbeSettings probe(shellRecord, kProbeMark, underWine ? 1500 : 0, 0);
            const EnvironmentEntry shown("PROBE_SHOW_WINDOW", "1");
            shell = OpenThroughTheShell(linkPath, Programs().launcher);
        }
        ASSERT_EQ(shell.failure, "");
        const ProbeRecord target = ReadProbeRecord(shellRecord);
        ASSERT_TRUE(target.found) << "the launcher started no target";
        EXPECT_EQ(shell.exitCode, 0u) << "the launcher's exit code";
        EXPECT_EQ(target.commandLine, direct.target.commandLine)
            << "the arguments: the target's command line as the direct start gives it";
        EXPECT_EQ(target.currentDirectory, product) << "the folder: \"Start in\"";
        EXPECT_EQ(target.mark, kProbeMark) << "the environment the shell handed on";

        if (underWine) {
            wineGave += std::string(wineGave.empty() ? "" : "; ") + "for Run " +
                        std::to_string(row.run) + ": " +
                        (shell.handleFromShell ? "" : "no process handle, ") + "flags " +
                        target.startup.flags + ", show state " + target.startup.showWindow +
                        ", link name \"" + target.startup.title + "\"";
        } else {
            ExpectRunSettingAndLinkName(target.startup, row, linkPath);
        }
    }
    if (underWine) {
        std::printf("ShortcutTest: the Run setting, the link name and the exit through the "
                    "shell's process handle are checked on Windows only (Wine's shell gave %s)\n",
                    wineGave.c_str());
    }
}

}  // namespace
