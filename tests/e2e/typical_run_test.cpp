// The typical run: started in a directory App that holds the marker and KXMain.exe,
// with the command line  launcher 4711 "Q 2", the launcher starts App\KXMain.exe with
// the filled template, in App, with its own environment, and ends with exit code 0.

#include <gtest/gtest.h>

#include "tests/e2e/driver/launcher_case.h"

namespace {

TEST(TypicalRunTest, StartsKXMainWithTheFilledTemplateByteForByte) {
    const CaseDirectory app("App");
    Fill(app.path, {Marker(), Probe("KXMain.exe")});

    const RunOutcome outcome =
        RunLauncher({app.path, app.recordPath, R"(launcher 4711 "Q 2")", {}, ""});

    const std::string expectedLine = "\"" + app.path +
                                     "\\KXMain.exe\"  //NOFULLSCREEN /V2 -ni "
                                     "/EXEC:LoadDllFkt(AFZImpTruskAFZ~AFZUpdateTruskWebAFZ) "
                                     "4711 Q 2    ";
    EXPECT_EQ(outcome,
              (RunOutcome{true, 0, {}, ProbeRecord{true, expectedLine, app.path, kProbeMark}}));
}

}  // namespace
