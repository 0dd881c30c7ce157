// The launcher's command-line splitting, row by row, including the program-name token.

#include "host/split_command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct SplitCase {
    std::string line;
    std::vector<std::string> parameters;  // what follows the program-name token
};

std::vector<SplitCase> SplitCases() {
    using namespace std::string_literals;
    return {
        {"prog", {}},
        {"prog a b", {"a", "b"}},
        {"   prog   a   ", {"a"}},
        {R"("C:\Program Files\App\prog.exe" a b)", {"a", "b"}},
        {R"("C:\a b\prog.exe a b)", {}},
        {R"("" a)", {"a"}},
        {R"(prog "a b" c)", {"a b", "c"}},
        {R"(prog a "" b)", {"a", "", "b"}},
        {R"(prog "" "" "")", {"", "", ""}},
        {R"(prog ")", {""}},
        {R"(prog ab"cd ef"gh)", {"abcd efgh"}},
        {R"(prog "a""b")", {"ab"}},
        {R"(prog a"" b)", {"a", "b"}},
        {R"(prog "a "" b")", {"a  b"}},
        {R"(prog x"y z"" w)", {"xy z w"}},
        {R"(prog """ b c)", {" b c"}},
        {R"(prog """a b""")", {"a b"}},
        {R"(prog "open end)", {"open end"}},
        {R"(prog "C:\dir\" next)", {"C:\\dir\\", "next"}},
        {R"(prog a\"b c)", {"a\\b c"}},
        {"prog\ta\x01" "b", {"a", "b"}},
        {"prog a\r\nb", {"a", "b"}},
        {"prog \"a\tb\"", {"a\tb"}},
        {"prog a\xA0" "b", {"a\xA0" "b"}},
        {"prog a\x7F" "b", {"a\x7F" "b"}},
        {"prog 1 2 3 4 5 6 7 8", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        // The line ends at its first zero byte.
        {"prog a\0b c"s, {"a"}},
        // Four quotes make one empty token; a quote pair does not end quoting.
        {R"(prog """" x)", {"", "x"}},
        {"prog \"\x1F\"", {"\x1F"}},
    };
}

TEST(SplitCommandLineTest, SplitsEveryRowOfTheTable) {
    for (const SplitCase& row : SplitCases()) {
        SCOPED_TRACE("command line: " + row.line);
        const std::vector<std::string> all = SplitCommandLine(row.line);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.end()), row.parameters);
        EXPECT_EQ(SplitParameters(row.line), row.parameters);
    }
}

TEST(SplitCommandLineTest, ProgramNameTokenFollowsTheSameRules) {
    EXPECT_THAT(SplitCommandLine(R"("C:\Program Files\App\prog.exe" a)"),
                ElementsAre(R"(C:\Program Files\App\prog.exe)", "a"));
    EXPECT_THAT(SplitCommandLine(R"("C:\a b\prog.exe a b)"), ElementsAre(R"(C:\a b\prog.exe a b)"));
    EXPECT_THAT(SplitCommandLine(R"("" a)"), ElementsAre("", "a"));
}

TEST(SplitCommandLineTest, LineWithoutTokensGivesNone) {
    for (const std::string& line : {std::string(), std::string(" \t\r\n\x01 "), std::string(1, '\0')}) {
        EXPECT_THAT(SplitCommandLine(line), IsEmpty());
        EXPECT_THAT(SplitParameters(line), IsEmpty());
    }
}

TEST(SplitCommandLineTest, MeasureAndCopyAgreeAndStopAtTheSeparator) {
    const std::string line = R"(ab"c d""e"f  next)";
    const TokenExtent extent = MeasureToken(line, 0);
    EXPECT_EQ(extent.textLength, 7u);  // ab, c d, e, f: quotes removed
    EXPECT_EQ(line[extent.end], ' ');
    std::string copied(extent.textLength, '\0');
    CopyToken(line, 0, copied.data());
    EXPECT_EQ(copied, "abc def");
}

TEST(SplitCommandLineTest, LongTokensComeOutWhole) {
    const std::string value(30000, 'v');
    EXPECT_THAT(SplitParameters("prog " + value + " \"" + value + " \""),
                ElementsAre(value, value + " "));
}

}  // namespace
