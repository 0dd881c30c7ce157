// The target's argument string: prefix, template, placeholders filled in order.

#include "launcher/argument_string.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/reference/plain_rounds.h"
#include "tests/support/feeding_chain.h"
#include "tests/support/recording_host.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The prefix has 19 bytes and the head 57; with the six blanks of the template " %1 %2 %3 %4 %5
// %6" they make the 82 bytes that remain when no parameter is given. The length tests below count
// from that 82, so changing either string changes their numbers.
const std::string kPrefix = "//NOFULLSCREEN /V2 ";
const std::string kHead = "-ni /EXEC:LoadDllFkt(AFZImpTruskAFZ~AFZUpdateTruskWebAFZ)";

ScriptedMachine MachineWithCommandLine(const std::string& commandLine) {
    ScriptedMachine machine;
    machine.commandLine = commandLine;
    return machine;
}

// Holds only for results within the length limit: value() throws on an empty optional, which fails
// the calling test. Rows that expect no result must call BuildArgumentString themselves. The host
// is a named local because its operations answer from it and log into it.
std::string ArgumentsFor(const std::string& commandLine) {
    RecordingHost host(MachineWithCommandLine(commandLine));
    return BuildArgumentString(host.Operations()).value();
}

struct ArgumentCase {
    std::string commandLine;
    std::string working;  // what follows prefix and head
};

// Round n replaces each %n in the whole text so far, so a value put in by an earlier round is
// searched by the later ones. In the row "a%2b X", round 1 gives " a%2b %2 ..." and round 2 turns
// both %2 into X. A %1 inside a value stays, because round 1 is over or does not search what it
// inserts. Parameters that are not given fill their places with nothing, which leaves the blanks.
TEST(BuildArgumentStringTest, FillsThePlaceholdersForEveryRow) {
    const std::string value173(173, 'v');
    const std::string value200(200, 'w');
    const std::vector<ArgumentCase> rows = {
        {"launcher", "      "},
        {R"(launcher "D:\In Box\list.txt" -q)", R"( D:\In Box\list.txt -q    )"},
        {"launcher 50%3", " 50     "},
        {"launcher a%2b X", " aXb X    "},
        {"launcher x%1y", " x%1y     "},
        {"launcher A %1", " A %1    "},
        {R"(launcher "" B)", "  B    "},
        {"launcher a b %4 d", " a b d d  "},
        {"launcher %7 %6", " %7     "},  // round 6 removes the inserted %6 too
        {"launcher 1 2 3 4 5 6 7 8", " 1 2 3 4 5 6"},
        {"launcher " + value173, " " + value173 + "     "},
        {"launcher " + value200, " " + value200 + "     "},
    };
    for (const ArgumentCase& row : rows) {
        SCOPED_TRACE("command line: " + row.commandLine.substr(0, 60));
        EXPECT_EQ(ArgumentsFor(row.commandLine), kPrefix + kHead + row.working);
    }
}

// Each length is 82 plus the bytes the values add: the quoted path adds 18 and -q adds 2, making
// 102, and of the eight one-byte parameters only six count, making 88.
TEST(BuildArgumentStringTest, LengthsMatchTheTemplate) {
    EXPECT_EQ(ArgumentsFor("launcher").size(), 82u);
    EXPECT_EQ(ArgumentsFor(R"(launcher "D:\In Box\list.txt" -q)").size(), 102u);
    EXPECT_EQ(ArgumentsFor("launcher 1 2 3 4 5 6 7 8").size(), 88u);
    EXPECT_EQ(ArgumentsFor("launcher " + std::string(174, 'v')).size(), 256u);
    // A long value reaches the target whole, and so does everything after it.
    EXPECT_EQ(ArgumentsFor("launcher " + std::string(200, 'v')).size(), 282u);
    EXPECT_EQ(ArgumentsFor("launcher " + std::string(30000, 'v') + " b").size(), 82u + 30001u);
}

// Parameters beyond the count are never asked for, though their placeholders are still emptied.
// ElementsAreArray compares the full list, so a second ParameterCount, a Parameter 7 or a changed
// order fails the row.
TEST(BuildArgumentStringTest, ReadsTheCountOnceThenParametersUpToSix) {
    struct OrderCase {
        std::string commandLine;
        std::vector<std::string> calls;
    };
    const std::vector<OrderCase> rows = {
        {"launcher", {"ParameterCount"}},
        {"launcher a b", {"ParameterCount", "Parameter 1", "Parameter 2"}},
        {"launcher 1 2 3 4 5 6 7 8",
         {"ParameterCount", "Parameter 1", "Parameter 2", "Parameter 3", "Parameter 4",
          "Parameter 5", "Parameter 6"}},
    };
    for (const OrderCase& row : rows) {
        SCOPED_TRACE(row.commandLine);
        RecordingHost host(MachineWithCommandLine(row.commandLine));
        BuildArgumentString(host.Operations());
        EXPECT_THAT(host.calls, ElementsAreArray(row.calls));
    }
}

struct LimitCase {
    std::string name;
    std::string commandLine;
    std::optional<std::size_t> length;  // of the argument string; none: too long to start
};

TEST(BuildArgumentStringTest, BuildsNothingLongerThanAnyWindowsTakes) {
    // The rows below are worked out from this number, so a changed limit stops the test here
    // instead of failing them one by one.
    ASSERT_EQ(kLongestArgumentString, 98301u);
    // 82 bytes of prefix, head and blanks, and what the values become.
    const std::string v98 = std::string(98, 'v');
    // The single value may have 98,301 - 82 = 98,219 bytes. In the thousand-placeholder rows the
    // first value is 1,000 times %2; round 2 fills those and the template's own %2 with 98 bytes
    // each, 98,098 in all, and 82 + 98,098 + 121 = 98,301. One more w goes over the limit.
    const std::vector<LimitCase> rows = {
        {"the chain shrinks back: the fourth parameter empty", "launcher " + FeedingChain("\"\""), 82},
        {"the chain stays long: the fourth parameter one byte", "launcher " + FeedingChain("x"),
         std::nullopt},
        {"the chain's fourth parameter a placeholder of no round", "launcher " + FeedingChain("%7"),
         std::nullopt},
        {"one value of 98,219 bytes: 98,301 bytes", "launcher " + std::string(98219, 'v'), 98301},
        {"one value of 98,220 bytes: 98,302 bytes", "launcher " + std::string(98220, 'v'),
         std::nullopt},
        {"a thousand placeholders filled to 98,301 bytes",
         "launcher " + Repeated("%2", 1000) + " " + v98 + " " + std::string(121, 'w'), 98301},
        {"a thousand placeholders filled to 98,302 bytes",
         "launcher " + Repeated("%2", 1000) + " " + v98 + " " + std::string(122, 'w'),
         std::nullopt},
    };
    for (const LimitCase& row : rows) {
        SCOPED_TRACE("case: " + row.name);
        RecordingHost host(MachineWithCommandLine(row.commandLine));
        const std::optional<std::string> arguments = BuildArgumentString(host.Operations());
        // Must be an ASSERT: once both sides agree, a present result means that row.length can be
        // dereferenced below.
        ASSERT_EQ(arguments.has_value(), row.length.has_value());
        if (arguments) {
            EXPECT_EQ(arguments->size(), *row.length);
        }
    }
    // The shrinking chain's exact result: every placeholder gone, each blank kept.
    EXPECT_EQ(ArgumentsFor("launcher " + FeedingChain("\"\"")), kPrefix + kHead + "      ");
}

// The result equals the six plain rounds over the template, with the prefix before it.
TEST(BuildArgumentStringTest, EqualsThePlainRoundsThroughTheTemplatesOwnPlaceholders) {
    // Several rows form a placeholder from pieces of two values. In "%23 a% b", round 2 puts "a%"
    // before the 3, and round 3 then finds %3 and makes "ab"; in "%%2 3b V", the spare % meets
    // "3b" and becomes "Vb". An implementation that searches each value by itself would miss
    // these. Every row must also stay within the length limit, since ArgumentsFor is used on it.
    const std::vector<std::string> commandLines = {
        "launcher %2 %3 %4 %5 %6 X",       // each fills the next: six times X
        "launcher %6%5%4%3%2 a b c d e",   // later ones filled backwards
        "launcher %%2 %3 x%",              // a % before and after the values
        "launcher %1%2 %1 %2",             // earlier placeholders stay where values put them
        "launcher %23 a% b",               // a % ending value 2, round 3's digit after it
        "launcher %%2 3b V",               // a % before value 2, which begins with round 3's
        "launcher %2 %3 %4 %5 %6 %",       // a % at the end of the last round
        "launcher " + Repeated("%2", 300) + " " + Repeated("%3%", 30) + " " + Repeated("4", 7),
    };
    for (const std::string& commandLine : commandLines) {
        SCOPED_TRACE("command line: " + commandLine.substr(0, 60));
        RecordingHost host(MachineWithCommandLine(commandLine));
        std::array<std::string, 6> parameters;
        // These views point into the strings of `parameters`, so each is taken only after its
        // string is assigned, and that array must stay unchanged until PlainRounds has run.
        std::array<std::string_view, 6> values{};
        for (std::size_t i = 0; i < 6; ++i) {
            // Index 0 of the table is the program's own name, so value i belongs to parameter i +
            // 1.
            parameters[i] = ParameterOf(host.parameters, static_cast<int>(i) + 1);
            values[i] = parameters[i];
        }
        const std::optional<std::string> plain =
            PlainRounds(kHead + " %1 %2 %3 %4 %5 %6", values, 1 << 20);
        ASSERT_TRUE(plain.has_value()) << "the row itself";
        EXPECT_EQ(ArgumentsFor(commandLine), kPrefix + *plain);
    }
    // Written out by hand, so this row does not rest on the reference rounds alone.
    EXPECT_EQ(ArgumentsFor("launcher %2 %3 %4 %5 %6 X"), kPrefix + kHead + " X X X X X X");
}

// The search goes on behind each inserted value and never steps back. So replacing %1 by %1 ends,
// and "%%11" with an empty value leaves "%1", although the bytes left over now spell the pattern.
// In "aaa" the leftmost "aa" is taken and the last a remains.
TEST(ReplaceAllTest, ReplacesLeftToRightWithoutSearchingInsertedValues) {
    struct ReplaceCase {
        std::string text, pattern, value, expected;
    };
    const std::vector<ReplaceCase> rows = {
        {"", "%1", "x", ""},
        {"abc", "%1", "x", "abc"},
        {"%1", "%1", "", ""},
        {"a%1b%1c", "%1", "X", "aXbXc"},
        {"%1%1", "%1", "%1", "%1%1"},
        {"%%11", "%1", "", "%1"},
        {"aaa", "aa", "b", "ba"},
        {"%1", "%1", "long value", "long value"},
    };
    for (const ReplaceCase& row : rows) {
        SCOPED_TRACE(row.text + " / " + row.pattern + " / " + row.value);
        EXPECT_EQ(ReplaceAll(row.text, row.pattern, row.value), row.expected);
    }
}

}  // namespace
