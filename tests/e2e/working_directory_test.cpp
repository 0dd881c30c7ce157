// The working directory through the real program: the forms in which a current
// directory can be given, its letter case, and long directories up to what Wine can
// enter (258 bytes; its ANSI file functions take paths of up to 259). The launcher
// builds every path on the directory as Windows reports it, with one backslash after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"

namespace {

// The directory handed to Windows for the launcher, and the one Windows then reports.
struct DirectoryForm {
    std::string given;
    std::string reported;
};

struct DirectoryCase {
    std::string name;
    DirectoryForm (*make)(const std::string& base);  // makes the directory below `base`
    std::vector<DirectoryEntry> contents;            // placed in the reported directory
    std::string started;                             // empty: the first message
};

DirectoryForm Plain(const std::string& base) {
    return {base, base};
}

DirectoryForm TrailingBackslash(const std::string& base) {
    return {base + "\\", base};
}

DirectoryForm ForwardSlashes(const std::string& base) {
    std::string given = base;
    std::replace(given.begin(), given.end(), '\\', '/');
    return {given, base};
}

DirectoryForm ParentStep(const std::string& base) {
    CreateDirectoryA((base + "\\sub").c_str(), nullptr);
    return {base + "\\sub\\..", base};
}

DirectoryForm OtherLetterCase(const std::string& base) {
    CreateDirectoryA((base + "\\CaseDir").c_str(), nullptr);
    return {base + "\\CASEDIR", base + "\\CASEDIR"};
}

template <std::size_t kLength>
DirectoryForm OfLength(const std::string& base) {
    const std::string directory = MakeDirectoryOfLength(base, kLength);
    return {directory, directory};
}

std::vector<DirectoryCase> DirectoryCases() {
    const std::vector<DirectoryEntry> app = {Marker(), Probe("KXMain.exe")};
    const std::vector<DirectoryEntry> serverFirst = {Marker(), Probe("KXServer64.exe"),
                                                     Probe("KXMain.exe")};
    return {
        {"plain directory, marker missing", Plain, {}, ""},
        {"given with a trailing backslash", TrailingBackslash, app, "KXMain.exe"},
        {"given with a trailing backslash, marker missing", TrailingBackslash, {}, ""},
        {"given with forward slashes", ForwardSlashes, app, "KXMain.exe"},
        {"given with a .. step", ParentStep, app, "KXMain.exe"},
        {"letter case as given, not as on disk", OtherLetterCase, {}, ""},
        {"225 bytes: the first message has 255 bytes, whole", OfLength<225>, {}, ""},
        {"226 bytes: the first message is cut to 255 bytes", OfLength<226>, {}, ""},
        {"258 bytes: the first message is the directory's first 255 bytes", OfLength<258>, {},
         ""},
        {"241 bytes: the 256-byte target path is started whole", OfLength<241>, serverFirst,
         "KXServer64.exe"},
        {"244 bytes: the 259-byte target path is started whole", OfLength<244>, serverFirst,
         "KXServer64.exe"},
    };
}

TEST(WorkingDirectoryTest, EveryFormReachesTheLauncherAsWindowsReportsIt) {
    const std::vector<DirectoryCase> rows = DirectoryCases();
    CaseBatch batch;
    std::vector<DirectoryForm> forms;
    for (const DirectoryCase& row : rows) {
        LauncherRun& run = batch.Add({});
        forms.push_back(row.make(run.directory));
        Fill(forms.back().reported, row.contents);
        run.directory = forms.back().given;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name + ", directory given as " + forms[i].given);
        const std::string& reported = forms[i].reported;
        EXPECT_EQ(outcomes[i], rows[i].started.empty()
                                   ? MarkerMissingOutcome(reported)
                                   : StartedOutcome(reported, rows[i].started,
                                                    kArgumentHead + kNoParameters));
    }
}

// The root already ends with a backslash: the marker path has one backslash, not two.
// Nothing is written there; a Wine prefix's C:\ holds no marker file.
TEST(WorkingDirectoryTest, RootOfTheDriveGetsNoSecondBackslash) {
    const CaseDirectory place("root");
    const RunOutcome outcome = RunLauncher({"C:\\", place.recordPath, "launcher.exe", {}, ""});
    EXPECT_EQ(outcome, MarkerMissingOutcome("C:\\"));
    ASSERT_EQ(outcome.boxes.size(), 1u);
    EXPECT_EQ(outcome.boxes[0].text, "C:\\ImpTrusk.hrb nicht gefunden !");
}

// The launcher's own directory holds the marker and a target; its current directory
// holds neither. It looks only in the current directory.
TEST(WorkingDirectoryTest, LauncherOwnDirectoryPlaysNoPart) {
    const CaseDirectory own("own");
    Fill(own.path, {Marker(), Probe("KXMain.exe")});
    const std::string copy = own.path + "\\launcher.exe";
    ASSERT_TRUE(CopyFileA(Programs().launcher.c_str(), copy.c_str(), FALSE));
    const CaseDirectory elsewhere("elsewhere");

    const RunOutcome outcome =
        RunLauncher({elsewhere.path, elsewhere.recordPath, "launcher.exe", {}, copy});
    EXPECT_EQ(outcome, MarkerMissingOutcome(elsewhere.path));
}

}  // namespace
