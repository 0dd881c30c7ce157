// The launcher's own command line through the whole program: the exact bytes Windows
// hands it (unbalanced quotes and control bytes included) are split by its own rules,
// and parameters 1 to 6 land in the template that the started target receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/driver/launcher_case.h"
#include "tests/support/split_cases.h"

namespace {

// Runs each command line in a directory of its own that holds the marker and KXMain.exe.
struct CommandLineRuns {
    CaseBatch batch;
    std::vector<RunOutcome> outcomes;

    // What the target of run `i` must have received: `arguments` behind its quoted path.
    RunOutcome StartedWith(std::size_t i, const std::string& arguments) const {
        return StartedOutcome(batch.places[i]->path, "KXMain.exe", arguments);
    }
};

template <typename Row>
CommandLineRuns RunCommandLines(const std::vector<Row>& rows) {
    CommandLineRuns runs;
    for (const Row& row : rows) {
        runs.batch.Add({Marker(), Probe("KXMain.exe")}).commandLine = row.commandLine;
    }
    runs.outcomes = runs.batch.Run();
    return runs;
}

TEST(CommandLineTest, SplittingTableReachesTheTarget) {
    const std::vector<SplitCase> rows = SplitCases();
    const auto runs = RunCommandLines(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("launcher command line " + Escaped(rows[i].commandLine));
        EXPECT_EQ(runs.outcomes[i], runs.StartedWith(i, FilledWith(rows[i].parameters)));
    }
}

struct ArgumentCase {
    std::string name;
    std::string commandLine;
    std::string arguments;  // the argument string behind the target's quoted path
    std::size_t length;     // its documented length
};

std::vector<ArgumentCase> ArgumentCases() {
    const std::string x173(173, 'x');
    const std::string x174(174, 'x');
    const std::string x200(200, 'x');
    return {
        {"no parameters", "launcher", kArgumentHead + "      ", 82},
        {"quotes are dropped and not put back", R"(launcher "D:\In Box\list.txt" -q)",
         kArgumentHead + R"( D:\In Box\list.txt -q    )", 102},
        {"a later placeholder inside a value is removed", "launcher 50%3",
         kArgumentHead + " 50     ", 84},
        {"a later placeholder inside a value is filled", "launcher a%2b X",
         kArgumentHead + " aXb X    ", 86},
        {"a value's own placeholder is not searched again", "launcher x%1y",
         kArgumentHead + " x%1y     ", 86},
        {"an earlier placeholder inside a value stays", "launcher A %1",
         kArgumentHead + " A %1    ", 85},
        {"a value that is a later placeholder", "launcher %2 X", kArgumentHead + " X X    ", 84},
        {"an empty value counts but gives nothing", R"(launcher "" B)",
         kArgumentHead + "  B    ", 83},
        {"only the first six parameters", "launcher 1 2 3 4 5 6 7 8",
         kArgumentHead + " 1 2 3 4 5 6", 88},
        {"a value of 173 bytes", "launcher " + x173, kArgumentHead + " " + x173 + "     ", 255},
        {"a value of 174 bytes is not cut", "launcher " + x174,
         kArgumentHead + " " + x174 + "     ", 256},
        {"a value of 200 bytes reaches the target whole", "launcher " + x200,
         kArgumentHead + " " + x200 + "     ", 282},
    };
}

TEST(CommandLineTest, ArgumentStringEdgesReachTheTarget) {
    const std::vector<ArgumentCase> rows = ArgumentCases();
    const auto runs = RunCommandLines(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        EXPECT_EQ(rows[i].arguments.size(), rows[i].length) << "the table row itself";
        EXPECT_EQ(runs.outcomes[i], runs.StartedWith(i, rows[i].arguments));
    }
}

}  // namespace
