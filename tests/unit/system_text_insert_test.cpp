// The system's text for an error with its insert "%1" standing for the path.

#include "rules/system_text_insert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An insert counts as "%1" only when no digit follows it. In "%2 and %12 and %10%1" the first
// three stay, and the last becomes "p".
TEST(SystemTextInsertTest, FillsEachFirstInsertAndLeavesEveryOtherByte) {
    struct InsertCase {
        std::string name;
        std::string text;
        std::string value;
        std::string filled;
    };
    // The text is gone through once, and the search goes on behind the value put in; otherwise a
    // path holding "%1" would be filled again without end. In "%%1" the first percent sign is
    // followed by no digit and stays, giving "%p".
    const std::vector<InsertCase> rows = {
        {"Windows' text for error 193", "%1 is not a valid Win32 application.",
         "C:\\App\\KXMain.exe", "C:\\App\\KXMain.exe is not a valid Win32 application."},
        {"Wine's text for error 193", "Bad EXE format for %1.", "C:\\A\\x.exe",
         "Bad EXE format for C:\\A\\x.exe."},
        {"no insert", "Access is denied.", "C:\\x", "Access is denied."},
        {"two of them", "%1 or %1", "p", "p or p"},
        {"other inserts stay", "%2 and %12 and %10%1", "p", "%2 and %12 and %10p"},
        // Every digit counts, the last one too: %19 is the nineteenth insert, not %1 and 9.
        {"inserts whose second digit is 9 or 0 stay", "%19 %10 %1", "p", "%19 %10 p"},
        {"a lone percent sign at the end", "100%", "p", "100%"},
        {"a percent sign before the insert", "%%1", "p", "%p"},
        {"the value holds an insert of its own: not filled again", "%1.", "C:\\%1\\x.exe",
         "C:\\%1\\x.exe."},
        {"empty text", "", "p", ""},
    };
    for (const InsertCase& row : rows) {
        SCOPED_TRACE(row.name);
        // The result is compared whole, so a byte lost around an insert fails the row too.
        EXPECT_EQ(WithInsertFilled(row.text, row.value), row.filled);
    }
}

}  // namespace
