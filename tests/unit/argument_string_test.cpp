// The target's argument string: prefix, template, placeholders filled in order.

#include "launcher/argument_string.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/replace_all.h"
#include "tests/support/recording_host.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const std::string kPrefix = "//NOFULLSCREEN /V2 ";
const std::string kHead = "-ni /EXEC:LoadDllFkt(AFZImpTruskAFZ~AFZUpdateTruskWebAFZ)";

ScriptedMachine MachineWithCommandLine(const std::string& commandLine) {
    ScriptedMachine machine;
    machine.commandLine = commandLine;
    return machine;
}

std::string ArgumentsFor(const std::string& commandLine) {
    RecordingHost host(MachineWithCommandLine(commandLine));
    return BuildArgumentString(host.Operations()).value();
}

struct ArgumentCase {
    std::string commandLine;
    std::string working;  // what follows prefix and head
};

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

TEST(BuildArgumentStringTest, LengthsMatchTheTemplate) {
    EXPECT_EQ(ArgumentsFor("launcher").size(), 82u);
    EXPECT_EQ(ArgumentsFor(R"(launcher "D:\In Box\list.txt" -q)").size(), 102u);
    EXPECT_EQ(ArgumentsFor("launcher 1 2 3 4 5 6 7 8").size(), 88u);
    EXPECT_EQ(ArgumentsFor("launcher " + std::string(174, 'v')).size(), 256u);
    // A long value reaches the target whole, and so does everything after it.
    EXPECT_EQ(ArgumentsFor("launcher " + std::string(200, 'v')).size(), 282u);
    EXPECT_EQ(ArgumentsFor("launcher " + std::string(30000, 'v') + " b").size(), 82u + 30001u);
}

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
