// The command line a started program receives: quoted path, two blanks, arguments.

#include "rules/build_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CommandLineCase {
    std::string name;
    std::string path;
    std::string arguments;
    std::string expected;
};

// Only a quote somewhere in the path keeps the surrounding quotes away; the two blanks follow in
// either case, even when the path or the arguments are empty. The arguments are appended byte for
// byte, so their quotes and backslashes come through as given.
TEST(BuildCommandLineTest, BuildsEveryRowOfTheTable) {
    const std::string longPath = "C:\\" + std::string(296, 'd') + "\\KXServer64.exe";
    const std::string longArguments(20000, 'a');
    const std::vector<CommandLineCase> rows = {
        {"plain", "C:\\Prog\\KXMain.exe", "-x", "\"C:\\Prog\\KXMain.exe\"  -x"},
        {"empty arguments keep both blanks", "C:\\P\\a.exe", "", "\"C:\\P\\a.exe\"  "},
        {"empty path", "", "x", "\"\"  x"},
        {"a quote inside the path leaves it unchanged", "C:\\a\"b\\c.exe", "x", "C:\\a\"b\\c.exe  x"},
        {"a quote at the start", "\"C:\\a.exe", "", "\"C:\\a.exe  "},
        {"arguments pass unescaped", "p", "a \"b\\\" c\\\\  d", "\"p\"  a \"b\\\" c\\\\  d"},
        {"long path quoted whole", longPath, "-x", "\"" + longPath + "\"  -x"},
        {"long arguments whole", "p", longArguments, "\"p\"  " + longArguments},
    };
    for (const CommandLineCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BuildCommandLine(row.path, row.arguments), row.expected);
    }
}

TEST(BuildCommandLineTest, PathOfAnyLengthKeepsItsClosingQuote) {
    // With its two quotes a path of 253 bytes takes 255, and one of 254 takes 256, so a cut of the
    // quoted path to 255 bytes would lose the closing quote from the second length on.
    for (std::size_t length : {253u, 254u, 255u, 256u, 1000u}) {
        SCOPED_TRACE(length);
        const std::string path(length, 'p');
        const std::string line = BuildCommandLine(path, "args");
        // Two quotes, two blanks and the four bytes of "args".
        EXPECT_EQ(line.size(), length + 2 + 2 + 4);
        EXPECT_EQ(line.substr(0, length + 4), "\"" + path + "\"  ");
    }
}

}  // namespace

// The ANSI calls count a command line's length in 16 bits: 65,535 bytes at most.
TEST(BuildCommandLineTest, OnlyALineOfAt65535BytesIsCarriedByTheAnsiCall) {
    struct CarriedCase {
        std::size_t bytes;
        bool carried;
    };
    // Kept in 16 bits, 65,536 would become 0 and 67,617 would become 2,081, so the check has to
    // compare the full size.
    const std::vector<CarriedCase> rows = {
        {0, true}, {32767, true}, {65534, true}, {65535, true},
        {65536, false}, {67617, false}, {98322, false},
    };
    for (const CarriedCase& row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(CarriedByAnsiCall(row.bytes), row.carried);
    }
}

// Windows holds 32,767 UTF-16 units, the line's ending zero among them.
TEST(BuildCommandLineTest, ALineOfAt32766UnitsIsHeldByWindows) {
    // The count passed in leaves out the ending zero: 32,766 units and the zero fill the 32,767
    // exactly. This bound is separate from the byte bound above: 40,000 one-byte characters pass
    // that one but are too many units here.
    EXPECT_TRUE(HeldByWindows(0));
    EXPECT_TRUE(HeldByWindows(32766));
    EXPECT_FALSE(HeldByWindows(32767));
    EXPECT_FALSE(HeldByWindows(65536));
}
