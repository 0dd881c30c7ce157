// The launcher's command-line splitting, row by row, including the program-name token.

#include "rules/split_command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/split_cases.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds one row to the rows shared with other tests. The s suffix matters: as a plain literal the
// text would end at its zero byte and the row would test "prog a" alone.
std::vector<SplitCase> UnitSplitCases() {
    using namespace std::string_literals;
    std::vector<SplitCase> rows = SplitCases();
    // The line ends at its first zero byte (no process can be handed one).
    rows.push_back({"prog a\0b c"s, {"a"}});
    return rows;
}

TEST(SplitCommandLineTest, SplitsEveryRowOfTheTable) {
    for (const SplitCase& row : UnitSplitCases()) {
        SCOPED_TRACE("command line: " + row.commandLine);
        const std::vector<std::string> all = SplitCommandLine(row.commandLine);
        // The first token is the program name, which the rows leave out. Without this check,
        // begin() + 1 on an empty result would be undefined.
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.end()), row.parameters);
        EXPECT_EQ(SplitParameters(row.commandLine), row.parameters);
    }
}

TEST(SplitCommandLineTest, ProgramNameTokenFollowsTheSameRules) {
    EXPECT_THAT(SplitCommandLine(R"("C:\Program Files\App\prog.exe" a)"),
                ElementsAre(R"(C:\Program Files\App\prog.exe)", "a"));
    EXPECT_THAT(SplitCommandLine(R"("C:\a b\prog.exe a b)"), ElementsAre(R"(C:\a b\prog.exe a b)"));
    // An empty pair of quotes still makes a token, so the program name is empty and "a" stays a
    // parameter.
    EXPECT_THAT(SplitCommandLine(R"("" a)"), ElementsAre("", "a"));
}

TEST(SplitCommandLineTest, LineWithoutTokensGivesNone) {
    // The control byte 0x01 separates like a blank. The last line is built by count, because a
    // literal "\0" would give an empty string.
    for (const std::string& line : {std::string(), std::string(" \t\r\n\x01 "), std::string(1, '\0')}) {
        EXPECT_THAT(SplitCommandLine(line), IsEmpty());
        EXPECT_THAT(SplitParameters(line), IsEmpty());
    }
}

TEST(SplitCommandLineTest, MeasureAndCopyAgreeAndStopAtTheSeparator) {
    const std::string line = R"(ab"c d""e"f  next)";
    // The blank at index 4 lies within quotes, so the token runs on to the one at index 11.
    const TokenExtent extent = MeasureToken(line, 0);
    EXPECT_EQ(extent.textLength, 7u);  // ab, c d, e, f: quotes removed
    EXPECT_EQ(line[extent.end], ' ');
    std::string copied(extent.textLength, '\0');
    // CopyToken gets no buffer size, so it must drop the same quotes as MeasureToken or it would
    // write past the end.
    CopyToken(line, 0, copied.data());
    EXPECT_EQ(copied, "abc def");
}

TEST(SplitCommandLineTest, LongTokensComeOutWhole) {
    const std::string value(30000, 'v');
    EXPECT_THAT(SplitParameters("prog " + value + " \"" + value + " \""),
                ElementsAre(value, value + " "));
}

}  // namespace
