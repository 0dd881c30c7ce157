// The parameter table: its count, its entries, and the module name at index 0.

#include "rules/parameter_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParameterTableTest, AnswersCountAndEntries) {
    const ParameterTable table =
        MakeParameterTable("C:\\Apps\\prog.exe", R"(x a "b c" "")", kSingleByteText);
    EXPECT_EQ(ParameterCountOf(table), 3);
    EXPECT_EQ(ParameterOf(table, 0), "C:\\Apps\\prog.exe");  // never the typed name
    EXPECT_EQ(ParameterOf(table, 1), "a");
    EXPECT_EQ(ParameterOf(table, 2), "b c");
    EXPECT_EQ(ParameterOf(table, 3), "");
    EXPECT_EQ(ParameterOf(table, 4), "");
    EXPECT_EQ(ParameterOf(table, -1), "");
    EXPECT_EQ(ParameterOf(table, INT32_MIN), "");
    EXPECT_EQ(ParameterOf(table, INT32_MAX), "");
}

TEST(ParameterTableTest, ModuleNameComesOutCutToShortText) {
    const std::string moduleName = "C:\\" + std::string(256, 'm') + ".exe";
    const ParameterTable table = MakeParameterTable(moduleName, "prog", kSingleByteText);
    EXPECT_EQ(ParameterOf(table, 0), moduleName.substr(0, 255));
    EXPECT_EQ(table.moduleFileName, moduleName);
}

TEST(ParameterTableTest, ParametersComeOutWhole) {
    const std::string value(1000, 'x');
    const ParameterTable table = MakeParameterTable("m", "prog " + value, kSingleByteText);
    EXPECT_EQ(ParameterOf(table, 1), value);
}

TEST(ParameterTableTest, LineWithoutTokensHasNoParameterButKeepsTheModuleName) {
    for (const char* line : {"", "  \t ", "\r\n"}) {
        SCOPED_TRACE(line);
        const ParameterTable table = MakeParameterTable("C:\\m.exe", line, kSingleByteText);
        EXPECT_EQ(ParameterCountOf(table), 0);
        EXPECT_EQ(ParameterOf(table, 1), "");
        EXPECT_EQ(ParameterOf(table, 0), "C:\\m.exe");
    }
}

TEST(ParameterTableTest, EmptyAndMissingParametersDifferOnlyInTheCount) {
    const ParameterTable table = MakeParameterTable("m", R"(prog a "")", kSingleByteText);
    EXPECT_EQ(ParameterCountOf(table), 2);
    EXPECT_EQ(ParameterOf(table, 2), ParameterOf(table, 3));
}

}  // namespace
