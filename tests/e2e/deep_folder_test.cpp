// The launcher in deep product folders, through the real program: folders of 240 to 258
// characters (the deepest a current directory can be), named in ASCII and in letters no
// western ANSI code page holds, with candidate sets in which the higher-priority program's
// path passes 259 or 260 characters and the lower one's does not. The marker is found,
// the highest-priority candidate starts, in that folder, with the same arguments as from
// a short folder; a program whose path is longer than Windows starts a program by is
// started by its short form, which names the same file. Lengths count characters
// (UTF-16 units), never bytes. Kept in a suite of its own (DeepFolderTest.*).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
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

// The trace line of a command line with `program` and no parameters.
std::string CommandLineTraced(const std::string& program) {
    const std::string line = "\"" + program + "\"  " + FilledWith({});
    return "launcher: command line (" + std::to_string(line.size()) + " bytes): " + line + "\n";
}

// The trace of a start by the short form says so, with the path's length, and gives the
// line Windows was handed: the short form in quotes, two blanks, the arguments.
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
                                       CommandLineTraced(ShortPathOfFile(path)),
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

namespace {

// Two names in one 250-character folder that share a short name under Wine (a hash of the
// long name there; NTFS keeps short names unique). The short form is used only where it
// leads back to the tested program, as Windows' own GetLongPathNameW says: then that one
// runs; where it names the sibling, nothing runs and the trace says why.
TEST(DeepFolderTest, AShortFormThatNamesAnotherFileStartsNothing) {
    CaseBatch batch;
    LauncherRun& run = batch.Add({});
    const std::string folder = MakeDeepDirectory(run.directory, 250);
    Fill(folder, {Marker(), Probe("KXServer64.exe"), Probe("KXServer64 old 78604.exe")});
    run.directory = folder;
    run.readTrace = true;
    std::vector<LaunchRecord> records;
    const std::vector<RunOutcome> outcomes = batch.Run(&records);

    const std::string path = folder + "\\KXServer64.exe";
    const std::string shortForm = ShortPathOfFile(path);
    ASSERT_NE(shortForm, "");
    SCOPED_TRACE("short forms: " + shortForm + ", " +
                 ShortPathOfFile(folder + "\\KXServer64 old 78604.exe"));
    const bool leadsBack = LongPathOfFile(shortForm) == path;
    ASSERT_FALSE(records[0].debugStrings.empty());
    if (!StartsByShortForm(path)) {
        EXPECT_FALSE(outcomes[0].target.found);
    } else if (leadsBack) {
        EXPECT_EQ(outcomes[0], EndingOutcome(Ending::Started, folder, "", ""))
            << "tested program";
        EXPECT_EQ(outcomes[0].target.commandLine, "\"" + shortForm + "\"  " + FilledWith({}));
    } else {
        EXPECT_EQ(outcomes[0], EndingOutcome(Ending::StartFails, folder, "", ""));
        EXPECT_EQ(records[0].debugStrings.back(),
                  "launcher: not started: the path has 265 characters, more than the 259 this "
                  "Windows starts a program by, and its short form names another file than the "
                  "one tested: " + shortForm + "\n");
    }
}

// The test-only build whose ordinary start answers 740, in deep folders: the program starts
// as administrator by its short form, with the same arguments as from a short folder (the
// shell puts one blank after the quoted path), in the product folder. Wine 8's shell turns
// the short form back into the long name in a buffer too small for it and completes it from
// whatever memory follows (measured with +process: "...\dddddd\1b587"), so in some
// folders it refuses the start whatever the launcher hands it; there nothing starts and
// the trace says so.
TEST(DeepFolderTest, TheStartAsAdministratorTakesTheShortForms) {
    if (const std::string asks = WhyTheShellWouldAskForAdministrator(); !asks.empty()) {
        GTEST_SKIP() << asks;
    }
    const std::vector<std::size_t> lengths = {247, 250, 258};
    CaseBatch batch;
    std::vector<std::string> folders;
    for (std::size_t length : lengths) {
        LauncherRun& run = batch.Add({});
        folders.push_back(MakeDeepDirectory(run.directory, length));
        Fill(folders.back(), {Marker(), Probe("KXServer64.exe"), Probe("KXMain.exe")});
        run.directory = folders.back();
        run.commandLine = "launcher.exe 4711 \"Q 2\"";
        run.program = Programs().launcherElevationRequired;
        run.readTrace = true;
    }
    std::vector<LaunchRecord> records;
    const std::vector<RunOutcome> outcomes = batch.Run(&records);
    const std::string refused =
        ", and this Windows starts it by neither that nor a short form; a product folder of at "
        "most 244 characters takes it\n";
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const std::string& folder = folders[i];
        const std::string path = folder + "\\KXServer64.exe";
        SCOPED_TRACE("folder of " + std::to_string(lengths[i]));
        ASSERT_EQ(Utf16Length(folder), lengths[i]);
        ASSERT_FALSE(records[i].debugStrings.empty());
        const std::string& last = records[i].debugStrings.back();
        if (!StartsByShortForm(path) || !outcomes[i].target.found) {
            EXPECT_FALSE(outcomes[i].target.found);
            EXPECT_GE(last.size(), refused.size());
            EXPECT_EQ(last.substr(last.size() - std::min(last.size(), refused.size())), refused);
            continue;
        }
        const std::string shortForm = ShortPathOfFile(path);
        EXPECT_EQ(outcomes[i].target.commandLine,
                  "\"" + shortForm + "\" " + FilledWith({"4711", "Q 2"}));
        // The product folder, by its short form or whole.
        const std::string& directory = outcomes[i].target.currentDirectory;
        EXPECT_TRUE(directory == folder || LongPathOfFile(directory) == folder) << directory;
        EXPECT_EQ(last, "launcher: target started as administrator and ended with exit code 0\n");
    }
}

}  // namespace

namespace {

struct DeepStartupCase {
    std::string name;
    StartupRequest startup;
    bool showsWindow = false;  // the probe shows a window and records how it came up
};

// The start by the short form in a deep folder shows the target as a start within the
// limit does: a shortcut's Run setting and its link name reach it as they reach the same
// probe started directly.
TEST(DeepFolderTest, TheShortFormsStartShowsTheTargetAsADirectStartWould) {
    const std::string link = "C:\\Users\\Public\\Desktop\\Produkt.lnk";
    const std::vector<DeepStartupCase> rows = {
        {"Run: Maximized, with the link name",
         {STARTF_USESHOWWINDOW | STARTF_TITLEISLINKNAME, SW_SHOWMAXIMIZED, link}, true},
        {"Run: Minimized", {STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE}, true},
        {"the link name alone", {STARTF_TITLEISLINKNAME, 0, link}},
    };
    CaseBatch batch;
    std::vector<std::string> folders;
    for (const DeepStartupCase& row : rows) {
        for (bool direct : {true, false}) {
            LauncherRun& run = batch.Add({});
            run.startup = row.startup;
            if (row.showsWindow) {
                run.environment = {"PROBE_SHOW_WINDOW=1"};
            }
            if (direct) {
                Fill(run.directory, {Probe("KXServer64.exe")});
                run.program = run.directory + "\\KXServer64.exe";
                run.commandLine = "\"" + run.program + "\"";
                continue;
            }
            folders.push_back(MakeDeepDirectory(run.directory, 250));
            Fill(folders.back(), {Marker(), Probe("KXServer64.exe"), Probe("KXMain.exe")});
            run.directory = folders.back();
        }
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        const std::string path = folders[i] + "\\KXServer64.exe";
        const RunOutcome& direct = outcomes[2 * i];
        const RunOutcome& launched = outcomes[2 * i + 1];
        ASSERT_TRUE(direct.target.found);
        if (!StartsByShortForm(path)) {
            EXPECT_FALSE(launched.target.found);
            continue;
        }
        ASSERT_TRUE(launched.target.found);
        EXPECT_EQ(launched.target.commandLine,
                  "\"" + ShortPathOfFile(path) + "\"  " + FilledWith({}));
        EXPECT_EQ(launched.target.startup, direct.target.startup);
    }
}

}  // namespace

namespace {

// The last component of `path`.
std::string LastComponent(const std::string& path) {
    return path.substr(path.rfind('\\') + 1);
}

struct GivenFolderCase {
    std::string name;
    std::string given;   // the Start in, naming the folder `folder`
    std::string folder;  // the folder as made, every component long
};

// A folder of 295 characters, its first two components 54 long, given as Start in with
// some of its components in their short (8.3) form, as installers write it
// (C:\PROGRA~2\...); and a deep folder given in another letter case than its name on disk.
// Each names the same folder, and the tested program starts in it, with the same arguments
// as from a short folder, by the short form of its path where that is too long.
TEST(DeepFolderTest, AStartInWithShortComponentsStartsTheTestedProgram) {
    CaseBatch batch;
    std::vector<GivenFolderCase> rows;
    const auto add = [&](const std::string& name, auto given) {
        LauncherRun& run = batch.Add({});
        const std::string first = run.directory + "\\" + std::string(54, 'a');
        const std::string second = first + "\\" + std::string(54, 'b');
        MakeDeepDirectory(first, 0);
        const std::string folder = MakeDeepDirectory(second, 295, "c");
        Fill(folder, {Marker(), Probe("KXServer64.exe"), Probe("KXMain.exe")});
        const std::string rest = folder.substr(second.size());
        rows.push_back({name, given(run.directory, first, second, rest, folder), folder});
        run.directory = rows.back().given;
        run.commandLine = "launcher.exe 4711 \"Q 2\"";
        run.readTrace = true;
    };
    add("the first component short", [](const std::string& base, const std::string& first,
                                        const std::string& second, const std::string& rest,
                                        const std::string&) {
        return base + "\\" + LastComponent(ShortPathOfFile(first)) + "\\" +
               LastComponent(second) + rest;
    });
    add("a middle component short", [](const std::string&, const std::string&,
                                       const std::string& second, const std::string& rest,
                                       const std::string&) {
        return second.substr(0, second.rfind('\\')) + "\\" +
               LastComponent(ShortPathOfFile(second)) + rest;
    });
    add("every component short",
        [](const std::string&, const std::string&, const std::string&, const std::string&,
           const std::string& folder) { return ShortPathOfFile(folder); });
    {
        // On disk in capitals, given in small letters.
        LauncherRun& run = batch.Add({});
        const std::string folder = MakeDeepDirectory(run.directory, 250, "D");
        Fill(folder, {Marker(), Probe("KXServer64.exe"), Probe("KXMain.exe")});
        std::string given = folder;
        std::transform(given.begin() + run.directory.size(), given.end(),
                       given.begin() + run.directory.size(),
                       [](char c) { return c == 'D' ? 'd' : c; });
        rows.push_back({"a deep folder given in other letter case", given, folder});
        run.directory = given;
        run.commandLine = "launcher.exe 4711 \"Q 2\"";
        run.readTrace = true;
    }
    std::vector<LaunchRecord> records;
    const std::vector<RunOutcome> outcomes = batch.Run(&records);
    const std::string arguments = FilledWith({"4711", "Q 2"});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GivenFolderCase& row = rows[i];
        const std::string path = row.given + "\\KXServer64.exe";
        SCOPED_TRACE("case: " + row.name + ", Start in of " +
                     std::to_string(Utf16Length(row.given)) + ": " + row.given);
        ASSERT_LE(Utf16Length(row.given), 258u);
        // The same folder: Windows' long form of it keeps the letter case given.
        std::string named = LongPathOfFile(row.given);
        std::string folder = row.folder;
        for (std::string* text : {&named, &folder}) {
            std::transform(text->begin(), text->end(), text->begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
        }
        ASSERT_EQ(named, folder);
        std::string trace;
        for (const std::string& line : records[i].debugStrings) {
            trace += line;
        }
        SCOPED_TRACE("trace:\n" + trace);
        if (Utf16Length(path) > 259 && !StartsByShortForm(path)) {
            EXPECT_EQ(outcomes[i], EndingOutcome(Ending::StartFails, row.given, "", ""));
            continue;
        }
        const RunOutcome expected{
            true, 0, {},
            ProbeRecord{true, "\"" + StartedForm(path) + "\"  " + arguments, row.given,
                        kProbeMark}};
        EXPECT_EQ(outcomes[i], expected);
    }
}

}  // namespace
