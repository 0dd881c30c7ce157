// Which form of a path a start hands Windows: as it is within the ANSI limit, else the
// whole path and, only when Windows refuses that for its length, the short form.

#include "rules/program_path_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ProgramPathFormTest, TheLimitIsMaxPathLessItsZero) {
    struct LengthCase {
        std::size_t length;
        PathForm first;
        bool shortFits;
    };
    const std::vector<LengthCase> rows = {
        {0, PathForm::AsGiven, true},   {18, PathForm::AsGiven, true},
        {259, PathForm::AsGiven, true}, {260, PathForm::Whole, false},
        {261, PathForm::Whole, false},  {32767, PathForm::Whole, false},
    };
    for (const LengthCase& row : rows) {
        SCOPED_TRACE(row.length);
        EXPECT_EQ(FirstStartForm(row.length), row.first);
        EXPECT_EQ(WithinAnsiLimit(row.length), row.first == PathForm::AsGiven);
        EXPECT_EQ(ShortFormFits(row.length), row.shortFits);
    }
}

TEST(ProgramPathFormTest, OnlyARefusalForLengthLeadsToTheShortForm) {
    struct NextCase {
        std::string name;
        PathForm refused;
        std::uint32_t error;
        std::optional<PathForm> next;
    };
    const std::vector<NextCase> rows = {
        {"whole path, file not found (Windows' answer for a long program path)",
         PathForm::Whole, 2, PathForm::Short},
        {"whole path, path not found", PathForm::Whole, 3, PathForm::Short},
        {"whole path, name too long", PathForm::Whole, 206, PathForm::Short},
        {"whole path, invalid name (the wide start's answer under Wine)", PathForm::Whole, 123,
         PathForm::Short},
        {"whole path, access denied: the file's own answer", PathForm::Whole, 5, std::nullopt},
        {"whole path, no program", PathForm::Whole, 193, std::nullopt},
        {"whole path, elevation required", PathForm::Whole, 740, std::nullopt},
        {"short form, file not found: nothing after it", PathForm::Short, 2, std::nullopt},
        {"the path as given: nothing after it, as always", PathForm::AsGiven, 2, std::nullopt},
    };
    for (const NextCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NextStartForm(row.refused, row.error), row.next);
    }
}

// What the trace tells a deployer to do: a folder that leaves room for the name.
TEST(ProgramPathFormTest, TheLongestFolderLeavesRoomForTheNameAndItsBackslash) {
    EXPECT_EQ(LongestFolderFor(14), 244u);  // KXServer64.exe
    EXPECT_EQ(LongestFolderFor(10), 248u);  // KXMain.exe
    EXPECT_EQ(LongestFolderFor(258), 0u);
    EXPECT_EQ(LongestFolderFor(300), 0u);
}

}  // namespace
