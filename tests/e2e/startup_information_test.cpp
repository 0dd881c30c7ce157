// How the target is asked to show itself. A shortcut starts the launcher with its "Run"
// setting (normal, minimized, maximized), its own path as the link name (which ties the
// program's taskbar button to the pinned shortcut), its hot key and the monitor; another
// program may give an application id or ask for start feedback. Each row starts the probe
// once directly and once through the launcher with the same start-up record: the target
// sees each of these as the direct start does. What says nothing about how to show the
// program (standard handles, position, size, console settings) is not passed on: without
// any of the flags passed on, the target's record stays zeroed as it always was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/windows/system_facts.h"

namespace {

constexpr unsigned long kUseMonitor = 0x400;  // STARTF_USEMONITOR

struct StartupCase {
    std::string name;
    StartupRequest startup;
    bool showsWindow = false;  // the probe shows a window and records how it came up
    bool unicode = false;
    ProbeStartup direct = {};  // what a direct start gives, as Wine gives it
    bool passedOn = true;      // else the target's record is zeroed
    // The starter starts it inheriting handles and hands it an inheritable one: a direct
    // start holds it, the target started by the launcher does not.
    bool handsHandle = false;
};

std::vector<StartupCase> StartupCases() {
    const std::string link = "C:\\Users\\Public\\Desktop\\Produkt.lnk";
    // Under Wine a program gets its inherited standard input and output in these members
    // whatever the record said, so the hot key and the monitor read back as what a direct
    // start reads: the rows hold Wine to that.
    return {
        {"a zeroed record", {}, false, false, {}},
        {"Run: Maximized", {STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED}, true, false,
         {"1", "3", "", "", "", "3", "maximized"}},
        {"Run: Minimized", {STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE}, true, false,
         {"1", "7", "", "", "", "7", "minimized"}},
        {"Run: Normal window", {STARTF_USESHOWWINDOW, SW_SHOWNORMAL}, false, false,
         {"1", "1", "", "", "", "1", ""}},
        {"the shortcut's link name", {STARTF_USESHOWWINDOW | STARTF_TITLEISLINKNAME, 1, link},
         false, false, {"2049", "1", link, "", "", "1", ""}},
        {"a link name outside the ANSI code page",
         {STARTF_TITLEISLINKNAME, 0, "C:\\Users\\\xC5\x81ukasz\\\xE6\x97\xA5\xE6\x9C\xAC.lnk"},
         false, true,
         {"2048", "", "C:\\Users\\\xC5\x81ukasz\\\xE6\x97\xA5\xE6\x9C\xAC.lnk", "", "", "10", ""}},
        {"an application id", {STARTF_TITLEISAPPID, 0, "Vendor.Produkt"}, false, false,
         {"4096", "", "Vendor.Produkt", "", "", "10", ""}},
        {"the start feedback off", {STARTF_FORCEOFFFEEDBACK}, false, false,
         {"128", "", "", "", "", "10", ""}},
        {"the start feedback on", {STARTF_FORCEONFEEDBACK}, false, false,
         {"64", "", "", "", "", "10", ""}},
        {"the hot key", {STARTF_USEHOTKEY, 0, "", 0x0641}, false, false,
         {"512", "", "", "*", "", "10", ""}},
        {"the monitor", {kUseMonitor, 0, "", 0, 0x10001}, false, false,
         {"1024", "", "", "", "*", "10", ""}},
        {"standard handles, position and size are not passed on",
         {STARTF_USESTDHANDLES | STARTF_USEPOSITION | STARTF_USESIZE | STARTF_RUNFULLSCREEN, 0,
          "", 0x40, 0x44, 10, 20, 300, 200},
         false, false, {"294", "", "", "", "", "10", ""}, false},
        {"a handle the starter hands on is not handed on to the target", {}, false, false, {},
         true, true},
    };
}

TEST(StartupInformationTest, TheTargetIsShownAsADirectStartWouldShowIt) {
    const std::vector<StartupCase> rows = StartupCases();
    CaseBatch batch;
    for (const StartupCase& row : rows) {
        for (bool direct : {true, false}) {
            LauncherRun& run = batch.Add({Marker(), Probe("KXMain.exe")});
            run.startup = row.startup;
            run.unicode = row.unicode;
            run.handsInheritableHandle = row.handsHandle;
            if (row.showsWindow) {
                run.environment = {"PROBE_SHOW_WINDOW=1"};
            }
            if (direct) {
                run.program = batch.places.back()->path + "\\KXMain.exe";
                run.commandLine = "\"" + run.program + "\"";
            }
        }
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        const RunOutcome& direct = outcomes[2 * i];
        const RunOutcome& launched = outcomes[2 * i + 1];
        ASSERT_TRUE(direct.target.found);
        // What a direct start gives is Wine's own in the rows; Windows gives the hot key and
        // the monitor as they were asked for, and the launcher is held to the direct start
        // below on either. The values Wine fills in by itself stand as "*": present,
        // whatever they are.
        if (RunsUnderWine()) {
            ProbeStartup seen = direct.target.startup;
            for (std::string* value : {&seen.hotKey, &seen.monitor}) {
                if (!value->empty()) {
                    *value = "*";
                }
            }
            EXPECT_EQ(seen, rows[i].direct) << "a direct start, as the row says Wine gives it";
        }
        EXPECT_EQ(direct.target.inheritedHandle, rows[i].handsHandle ? "inherited" : "")
            << "a direct start holds the handle handed to it";

        RunOutcome expected = StartedOutcome(batch.places[2 * i + 1]->path, "KXMain.exe",
                                             kArgumentHead + kNoParameters, rows[i].unicode);
        if (rows[i].passedOn) {
            expected.target.startup = direct.target.startup;
        } else if (rows[i].showsWindow) {
            expected.target.startup.windowState = "normal";
        }
        if (rows[i].handsHandle) {
            expected.target.inheritedHandle = "not open";
        }
        EXPECT_EQ(launched, expected);
    }
}

}  // namespace

namespace {

// A launcher started at a lower priority starts its target at normal priority, as a
// shortcut starts a program: Windows hands a below-normal or idle class on to a child
// that is not given one. Each row also starts the probe directly at that class, which
// says whether this Windows hands it on at all (Wine 8 does not: there the row cannot
// tell a launcher that gives the class from one that does not).
TEST(StartupInformationTest, TheTargetRunsAtNormalPriorityWhateverTheLaunchers) {
    const std::vector<unsigned long> classes = {BELOW_NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS};
    CaseBatch batch;
    for (unsigned long priority : classes) {
        for (bool direct : {true, false}) {
            LauncherRun& run = batch.Add({Marker(), Probe("KXMain.exe")});
            run.priorityClass = priority;
            if (direct) {
                run.program = batch.places.back()->path + "\\KXMain.exe";
                run.commandLine = "\"" + run.program + "\"";
            }
        }
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < classes.size(); ++i) {
        SCOPED_TRACE("the launcher's class " + std::to_string(classes[i]));
        const RunOutcome& direct = outcomes[2 * i];
        const RunOutcome& launched = outcomes[2 * i + 1];
        ASSERT_TRUE(direct.target.found);
        ASSERT_TRUE(launched.target.found);
        EXPECT_TRUE(direct.target.priorityClass == std::to_string(classes[i]) ||
                    direct.target.priorityClass == std::to_string(NORMAL_PRIORITY_CLASS))
            << "a direct start at that class runs at " << direct.target.priorityClass;
        EXPECT_EQ(launched.target.priorityClass, std::to_string(NORMAL_PRIORITY_CLASS));
    }
}

// The wide start (a line past the 65,535 bytes the ANSI call carries; a deep folder's
// short form goes by it too) as the ordinary one: the target inherits no handle, so a
// script that reads the launcher's redirected output is not kept waiting until the
// program ends, and runs at normal priority whatever the launcher's. As above, a Windows
// that hands no class on to a child (Wine 8) cannot tell the priority rows apart.
TEST(StartupInformationTest, TheWideStartHandsOnNoHandleAndRunsAtNormalPriority) {
    std::string parameter;
    for (int i = 0; i < 22000; ++i) {
        parameter += "\xE6\x97\xA5";  // 日: 66,000 bytes, 22,000 UTF-16 units
    }
    struct WideStartCase {
        std::string name;
        bool handsHandle;
        unsigned long priority;
    };
    const std::vector<WideStartCase> rows = {
        {"a handle the starter hands on", true, 0},
        {"the launcher below normal priority", false, BELOW_NORMAL_PRIORITY_CLASS},
        {"the launcher at idle priority", false, IDLE_PRIORITY_CLASS},
    };
    CaseBatch batch;
    for (const WideStartCase& row : rows) {
        LauncherRun& run = batch.Add({Marker(), Probe("KXMain.exe")});
        run.commandLine = "launcher.exe " + parameter;
        run.unicode = true;
        run.handsInheritableHandle = row.handsHandle;
        run.priorityClass = row.priority;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        RunOutcome expected = StartedOutcome(batch.places[i]->path, "KXMain.exe",
                                             FilledWith({parameter}), true);
        if (rows[i].handsHandle) {
            expected.target.inheritedHandle = "not open";
        }
        ASSERT_GT(expected.target.commandLine.size(), 65535u) << "the row itself";
        EXPECT_EQ(outcomes[i], expected);
        EXPECT_EQ(outcomes[i].target.priorityClass, std::to_string(NORMAL_PRIORITY_CLASS));
    }
}

}  // namespace
