// The launcher in deep product folders, through the real program: folders of 240 to 258
// characters (the deepest a current directory can be), named in ASCII and in letters no
// western ANSI code page holds, with candidate sets in which the higher-priority program's
// path passes 259 or 260 characters and the lower one's does not. The marker is found,
// the highest-priority candidate starts, in that folder, with the same arguments as from
// a short folder; a program whose path is longer than Windows starts a program by is
// started by its short form, which names the same file. Lengths count characters
// (UTF-16 units), never bytes. Kept in a suite of its own (DeepFolderTest.*).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/driver/launcher_case.h"
#include "tests/windows/system_facts.h"

namespace {

struct DeepCase {
    std::string letter;  // the folders' names are made of it
    std::size_t folderLength;
    std::vector<std::string> candidates;
    std::vector<std::string> environment;
    std::string started;
};

const std::string kPolish = "\xC5\x82";        // ł
const std::string kJapanese = "\xE6\x97\xA5";  // 日
const std::vector<std::string> kServerAndMain = {"KXServer64.exe", "KXMain.exe"};
const std::vector<std::string> kAllFour = {"KXServer64.exe", "KXMain64.exe", "KXClient64.exe",
                                           "KXMain.exe"};
const std::vector<std::string> kMain64AndMain = {"KXMain64.exe", "KXMain.exe"};
// A developer machine: a regular candidate and a developer one.
const std::vector<std::string> kDeveloperMachine = {"KXServer64.exe", "KXMainD.exe"};
const std::vector<std::string> kDeveloperDomain = {"USERDOMAIN=qrVan"};

std::vector<DeepCase> DeepCases() {
    std::vector<DeepCase> rows;
    // KXServer64.exe's path: 255 to 273 characters; KXMain.exe's 4 fewer.
    for (std::size_t length : {240u, 244u, 245u, 246u, 247u, 248u, 252u, 258u}) {
        rows.push_back({"d", length, kServerAndMain, {}, "KXServer64.exe"});
    }
    rows.push_back({"d", 246, kAllFour, {}, "KXServer64.exe"});
    rows.push_back({"d", 247, kMain64AndMain, {}, "KXMain64.exe"});
    for (std::size_t length : {247u, 258u}) {
        rows.push_back({"d", length, kDeveloperMachine, kDeveloperDomain, "KXServer64.exe"});
    }
    for (std::size_t length : {245u, 248u, 258u}) {
        rows.push_back({kPolish, length, kServerAndMain, {}, "KXServer64.exe"});
    }
    rows.push_back({kJapanese, 247, kAllFour, {}, "KXServer64.exe"});
    rows.push_back({kJapanese, 258, kDeveloperMachine, kDeveloperDomain, "KXServer64.exe"});
    return rows;
}

// The form Windows gets the program by: the whole path within 259 characters, else its
// short form.
std::string StartedForm(const std::string& path) {
    return Utf16Length(path) <= 259 ? path : ShortPathOfFile(path);
}

// The rows of DeepCases() in ASCII folders, or in folders of other scripts.
std::vector<DeepCase> DeepCasesIn(bool otherScripts) {
    std::vector<DeepCase> rows = DeepCases();
    std::erase_if(rows, [otherScripts](const DeepCase& row) {
        return (row.letter != "d") != otherScripts;
    });
    return rows;
}

void RunDeepCases(const std::vector<DeepCase>& rows) {
    const std::string commandLine = "launcher.exe 4711 \"Q 2\"";
    CaseBatch batch;
    std::vector<std::string> folders;
    for (const DeepCase& row : rows) {
        LauncherRun& run = batch.Add({});
        folders.push_back(MakeDeepDirectory(run.directory, row.folderLength, row.letter));
        std::vector<DirectoryEntry> contents = {Marker()};
        for (const std::string& name : row.candidates) {
            contents.push_back(Probe(name));
        }
        Fill(folders.back(), contents);
        run.directory = folders.back();
        run.commandLine = commandLine;
        run.environment = row.environment;
        run.unicode = row.letter != "d";
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    // What a short folder gives the same candidate: only the quoted path differs.
    const std::string arguments = FilledWith({"4711", "Q 2"});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DeepCase& row = rows[i];
        const std::string& folder = folders[i];
        ASSERT_EQ(Utf16Length(folder), row.folderLength);
        const std::string path = folder + "\\" + row.started;
        SCOPED_TRACE("case: " + row.letter + " folder of " + std::to_string(row.folderLength) +
                     ", " + row.started + "'s path of " + std::to_string(Utf16Length(path)));
        const bool unicode = row.letter != "d";
        // Where this Windows starts the program by no form of its path (a 32-bit process
        // under Wine), nothing starts and nothing is shown: never a lower-priority one.
        if (Utf16Length(path) > 259 && !StartsByShortForm(path)) {
            EXPECT_EQ(outcomes[i], EndingOutcome(Ending::StartFails, folder, "", ""));
            continue;
        }
        const RunOutcome expected{
            true, 0, {},
            ProbeRecord{true, "\"" + StartedForm(path) + "\"  " + arguments, folder,
                        unicode ? kUnicodeProbeMark : kProbeMark}};
        EXPECT_EQ(outcomes[i], expected);
    }
}

TEST(DeepFolderTest, TheHighestPriorityCandidateStartsInTheDeepFolder) {
    RunDeepCases(DeepCasesIn(false));
}

// Their names reach the launcher only in its UTF-8 code page.
TEST(DeepFolderTest, TheHighestPriorityCandidateStartsInADeepFolderOfAnotherScript) {
    if (const std::string why = WhyNoUtf8CodePage(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    RunDeepCases(DeepCasesIn(true));
}

// The trace of a start by the short form says so, with the path's length.
TEST(DeepFolderTest, TheTraceNamesTheShortFormAndThePathsLength) {
    CaseBatch batch;
    LauncherRun& run = batch.Add({});
    const std::string folder = MakeDeepDirectory(run.directory, 250);
    Fill(folder, {Marker(), Probe("KXServer64.exe"), Probe("KXMain.exe")});
    run.directory = folder;
    run.readTrace = true;
    std::vector<LaunchRecord> records;
    batch.Run(&records);
    const std::string path = folder + "\\KXServer64.exe";
    const std::string length =
        "launcher: the path has 265 characters, more than the 259 this Windows starts a "
        "program by";
    // Or, where this Windows takes no form of it, the line that says so and what to do.
    const std::vector<std::string> outcome =
        StartsByShortForm(path)
            ? std::vector<std::string>{length + ", so it is started by its short form: " +
                                           ShortPathOfFile(path) + "\n",
                                       "launcher: target started and ended with exit code 0\n"}
            : std::vector<std::string>{"launcher: not started: " + length.substr(10) +
                                       ", and this Windows starts it by neither that nor a "
                                       "short form; a product folder of at most 244 characters "
                                       "takes it\n"};
    ASSERT_EQ(records[0].debugStrings.size(), 5 + outcome.size());
    EXPECT_EQ(records[0].debugStrings[2], "launcher: candidate found: " + path + "\n");
    EXPECT_EQ(records[0].debugStrings[3], "launcher: chosen: " + path + "\n");
    const std::vector<std::string> last(records[0].debugStrings.begin() + 5,
                                        records[0].debugStrings.end());
    EXPECT_EQ(last, outcome);
}

}  // namespace
