// A scratch directory is fresh: a folder an earlier process of the same id left under the
// name it would take (Wine hands process ids out again) is never taken, so a case never
// starts among another's files.

#include <gtest/gtest.h>

#include <string>

#include "host/windows/windows_api.h"
#include "tests/support/wide_text.h"
#include "tests/windows/windows_test_support.h"

namespace {

// The count at the end of the scratch directory's parent, "...\lt<process id>-<count>".
int CountOf(const ScratchDirectory& scratch) {
    const std::string parent = scratch.path.substr(0, scratch.path.rfind('\\'));
    return std::stoi(parent.substr(parent.rfind('-') + 1));
}

TEST(ScratchDirectoryTest, AFolderLeftUnderItsNameIsNeverTaken) {
    std::string left;
    {
        const ScratchDirectory before("case");
        // The next one's name, as a process of this id would have left it, with a file.
        const std::string parent = before.path.substr(0, before.path.rfind('-') + 1) +
                                   std::to_string(CountOf(before) + 1);
        left = parent + "\\case";
        ASSERT_TRUE(CreateDirectoryW(Widen(parent).c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(Widen(left).c_str(), nullptr));
        WriteTextFile(left + "\\KXServer64.exe", "left behind");
    }
    {
        const ScratchDirectory fresh("case");
        EXPECT_NE(fresh.path, left);
        EXPECT_EQ(GetFileAttributesW(Widen(fresh.path + "\\KXServer64.exe").c_str()),
                  INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_EQ(ReadTextFile(left + "\\KXServer64.exe"), "left behind") << "not its own to remove";
    const std::string parent = left.substr(0, left.rfind('\\'));
    DeleteFileW(Widen(left + "\\KXServer64.exe").c_str());
    RemoveDirectoryW(Widen(left).c_str());
    RemoveDirectoryW(Widen(parent).c_str());
}

}  // namespace
