// How a run that gets as far as the start ends: whatever the target's exit code, and
// also when the chosen candidate cannot be started at all, the launcher ends with exit
// code 0 and shows nothing; it tries no other candidate; it ends only after its target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/driver/launcher_case.h"

namespace {

struct StartCase {
    std::string name;
    std::vector<DirectoryEntry> contents;
    std::vector<std::string> environment;  // the probe's instructions
    bool targetRuns;                       // false: the start fails, nothing runs
};

std::vector<StartCase> StartCases() {
    return {
        {"the target ends with exit code 3", {Marker(), Probe("KXMain.exe")},
         {"PROBE_EXIT_CODE=3"}, true},
        {"the target ends with exit code 0", {Marker(), Probe("KXMain.exe")},
         {"PROBE_EXIT_CODE=0"}, true},
        {"the first candidate is no program: no box, no second try",
         {Marker(), NotAProgram("KXServer64.exe"), Probe("KXMain.exe")}, {}, false},
    };
}

TEST(OutcomeTest, ExitCodeIsZeroWhateverBecomesOfTheStart) {
    const std::vector<StartCase> rows = StartCases();
    CaseBatch batch;
    for (const StartCase& row : rows) {
        batch.Add(row.contents).environment = row.environment;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        EXPECT_EQ(outcomes[i], rows[i].targetRuns
                                   ? StartedOutcome(batch.places[i]->path, "KXMain.exe",
                                                    kArgumentHead + kNoParameters)
                                   : (RunOutcome{true, 0, {}, ProbeRecord{}}));
    }
}

// A correctness check, not a speed target: the launcher must still be running while
// its target sleeps.
TEST(OutcomeTest, LauncherEndsOnlyAfterItsTarget) {
    const CaseDirectory place("wait");
    Fill(place.path, {Marker(), Probe("KXMain.exe")});
    LaunchRecord raw;
    const RunOutcome outcome = RunLauncher(
        {place.path, place.recordPath, "launcher.exe", {"PROBE_SLEEP_MS=1500"}, ""}, &raw);
    EXPECT_EQ(outcome, StartedOutcome(place.path, "KXMain.exe", kArgumentHead + kNoParameters));
    EXPECT_GE(raw.seconds, 1.5) << "the launcher ended before its target had";
}

}  // namespace
