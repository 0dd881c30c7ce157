// Hostile input through the real launcher.exe under Wine. The platform calls that Wine
// lets fail for real: a command line with no token, an environment block with nothing
// of the test's in it, a start that fails. And input at Windows' limits: command lines
// near 32,767 characters made of thousands of tokens, parameters of thousands of bytes,
// parameters that fill each other's placeholders, an environment of 2,000 entries,
// working directories at the path limit. Whatever
// comes, the launcher ends with exit code 0 (never 217), shows at most the one message
// its rules call for, and starts no file but the candidate it tested: every probe in a
// case directory writes to the same record, which names the file that ran.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/support/feeding_chain.h"

namespace {

// Windows' limit on a command line, its terminating zero included: the longest line a
// start takes has one character less.
constexpr std::size_t kLongestCommandLine = 32767 - 1;

struct RobustnessCase {
    std::string name;
    std::vector<DirectoryEntry> contents;
    std::string commandLine = "launcher.exe";
    std::vector<std::string> environment = {};
    bool environmentAlone = false;    // the block holds `environment` and nothing else
    std::size_t directoryLength = 0;  // when given: the launcher runs in a directory this long
    Ending expect = Ending::Started;
    std::string candidate = "";        // the file started, or whose start fails
    std::string arguments = "";        // what the candidate gets behind the argument head
    std::size_t targetLineLength = 0;  // when given: the documented length of its command line
    // The candidate's path is longer than Windows starts a program by: its command line
    // carries the short form of the same file, where this Windows takes that.
    bool byShortForm = false;
};

std::wstring LongForm(const std::string& path) {
    const int size = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()),
                                         nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                        size);
    return L"\\\\?\\" + wide;
}

// The marker and probes of a case placed through the \\?\ form of their paths, which
// reaches past the 260 bytes that the ANSI file functions take; removed the same way at
// the end, since the scratch directory's own clean-up cannot reach them.
class LongPathEntries {
public:
    LongPathEntries(const std::string& directory, const std::vector<DirectoryEntry>& entries) {
        for (const DirectoryEntry& entry : entries) {
            files_.push_back(LongForm(directory + "\\" + entry.name));
            if (entry.kind == EntryKind::Probe) {
                const std::wstring probe = LongForm(Programs().probe);
                EXPECT_TRUE(CopyFileW(probe.c_str(), files_.back().c_str(), FALSE))
                    << "cannot copy the probe to " << directory << "\\" << entry.name;
                continue;
            }
            EXPECT_EQ(entry.kind, EntryKind::EmptyFile) << "only files are placed this way";
            HANDLE file = CreateFileW(files_.back().c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            EXPECT_NE(file, INVALID_HANDLE_VALUE) << "cannot make " << directory << "\\"
                                                  << entry.name;
            if (file != INVALID_HANDLE_VALUE) {
                CloseHandle(file);
            }
        }
    }
    ~LongPathEntries() {
        for (const std::wstring& file : files_) {
            DeleteFileW(file.c_str());
        }
    }
    LongPathEntries(const LongPathEntries&) = delete;
    LongPathEntries& operator=(const LongPathEntries&) = delete;

private:
    std::vector<std::wstring> files_;
};

RunOutcome ExpectedOutcome(const RobustnessCase& row, const std::string& directory) {
    RunOutcome outcome = EndingOutcome(row.expect, directory, row.candidate, row.arguments);
    // Where this Windows takes no form of the path (a 32-bit process under Wine), nothing
    // starts, silently, and never a lower-priority candidate.
    const std::string path = directory + "\\" + row.candidate;
    if (row.byShortForm && !StartsByShortForm(path)) {
        return EndingOutcome(Ending::StartFails, directory, "", "");
    }
    if (row.byShortForm) {
        outcome.target.commandLine =
            "\"" + ShortPathOfFile(path) + "\"  " + kArgumentHead + row.arguments;
    }
    // A block without the test's entries hands a started probe no mark.
    if (row.environmentAlone) {
        outcome.target.mark.clear();
    }
    return outcome;
}

// Runs every row at once, each in a case directory of its own, and compares each whole
// outcome with the row's.
void RunTable(const std::vector<RobustnessCase>& rows) {
    CaseBatch batch;
    std::vector<std::unique_ptr<LongPathEntries>> longPaths;  // removed before the batch
    for (const RobustnessCase& row : rows) {
        LauncherRun& run = batch.Add(row.directoryLength == 0 ? row.contents
                                                              : std::vector<DirectoryEntry>{});
        if (row.directoryLength != 0) {
            run.directory = MakeDirectoryOfLength(run.directory, row.directoryLength);
            longPaths.push_back(std::make_unique<LongPathEntries>(run.directory, row.contents));
        }
        run.commandLine = row.commandLine;
        run.environment = row.environment;
        run.environmentAlone = row.environmentAlone;
        if (row.environmentAlone) {
            run.recordPath = run.directory + "\\probe-record.txt";
        }
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        const std::string& directory = batch.runs[i].directory;
        if (rows[i].directoryLength != 0) {
            EXPECT_EQ(directory.size(), rows[i].directoryLength) << "the table row itself";
        }
        EXPECT_LE(rows[i].commandLine.size(), kLongestCommandLine) << "the table row itself";
        if (rows[i].targetLineLength != 0) {
            const RunOutcome started =
                StartedOutcome(directory, rows[i].candidate, kArgumentHead + rows[i].arguments);
            EXPECT_EQ(started.target.commandLine.size(), rows[i].targetLineLength)
                << "the table row itself";
        }
        EXPECT_EQ(outcomes[i], ExpectedOutcome(rows[i], directory));
    }
}

std::vector<RobustnessCase> FailingCallCases() {
    std::string everySeparator;
    for (char byte = 0x01; byte <= 0x20; ++byte) {
        everySeparator += byte;
    }
    const std::vector<DirectoryEntry> app = {Marker(), Probe("KXMain.exe")};
    return {
        {.name = "an empty command line: Wine hands over the quoted program path instead",
         .contents = app, .commandLine = "", .candidate = "KXMain.exe",
         .arguments = kNoParameters},
        {.name = "a command line of separator bytes only: no token at all", .contents = app,
         .commandLine = " \t\r\n\x01\x1F", .candidate = "KXMain.exe",
         .arguments = kNoParameters},
        {.name = "every separator byte from 0x01 to 0x20 and nothing else", .contents = app,
         .commandLine = everySeparator, .candidate = "KXMain.exe", .arguments = kNoParameters},
        {.name = "an empty environment block, a developer candidate alone: the second message",
         .contents = {Marker(), Probe("KXMainD.exe")}, .environmentAlone = true,
         .expect = Ending::NoTarget},
        {.name = "an empty environment block, a regular candidate: started all the same",
         .contents = app, .environmentAlone = true, .candidate = "KXMain.exe",
         .arguments = kNoParameters},
        {.name = "the start fails, the first candidate an empty file: no box, no second try",
         .contents = {Marker(), DirectoryEntry{"KXServer64.exe", EntryKind::EmptyFile},
                      Probe("KXMain.exe")},
         .expect = Ending::StartFails},
        {.name = "the start fails, the developer candidate no program: no box, no second try",
         .contents = {Marker(), NotAProgram("KXClientD64.exe"), Probe("KXMainD.exe")},
         .environment = {"USERDOMAIN=qrVan"}, .expect = Ending::StartFails},
    };
}

TEST(RobustnessTest, PlatformCallsFailingUnderWine) {
    RunTable(FailingCallCases());
}

// `line` with `token` appended as often as it fits in the longest command line, then
// blanks up to that length (separators at the end make no token).
std::string LongestLineOf(std::string line, const std::string& token) {
    while (line.size() + token.size() <= kLongestCommandLine) {
        line += token;
    }
    return line + std::string(kLongestCommandLine - line.size(), ' ');
}

// 2,000 entries of about 60 KiB in all, with names of 254, 255 and 300 bytes and entries
// that look like USERDOMAIN without being it, and USERDOMAIN with `userDomain` last.
std::vector<std::string> LargeEnvironment(const std::string& userDomain) {
    std::vector<std::string> entries = {
        std::string(254, 'N') + "=a name of 254 bytes",
        "USERDOMAIN" + std::string(244, 'N') + "=qrVan",  // 254 bytes, USERDOMAIN its start
        "USERDOMAIN" + std::string(245, 'N') + "=qrVan",  // 255 bytes: no name at all
        std::string(300, 'N') + "=qrVan",
        std::string(284, 'N') + "USERDOMAIN=qrVan",  // its "=" lies past byte 255
        "USERDOMAINX=qrVan",
        "XUSERDOMAIN=qrVan",
        "USERDOMAIN =qrVan",
        "=USERDOMAIN=qrVan",
    };
    for (int i = 0; entries.size() < 1999; ++i) {
        entries.push_back("FILLER" + std::to_string(10000 + i) + "=" + std::string(17, 'v'));
    }
    entries.push_back("USERDOMAIN=" + userDomain);
    return entries;
}

std::vector<RobustnessCase> OversizedCases() {
    // In a directory of 100 bytes, KXMain.exe's command line is 197 bytes and its one
    // parameter.
    constexpr std::size_t kLineDirectory = 100;
    constexpr std::size_t kFixedPart = 197;
    const std::string p1000(1000, 'a');
    const std::string p30000(30000, 'b');
    const std::string atLimit(kLongestCommandLine - kFixedPart, 'c');
    const std::string pastLimit(kLongestCommandLine - kFixedPart + 1, 'd');
    std::string placeholders;
    for (int i = 0; i < 1000; ++i) {
        placeholders += "%2";
    }
    const std::string p100(100, 'e');
    std::string placeholdersFilled;
    for (int i = 0; i < 1000; ++i) {
        placeholdersFilled += p100;
    }
    const std::string domainPad250(250, 'd');
    const std::vector<DirectoryEntry> app = {Marker(), Probe("KXMain.exe")};
    const std::vector<DirectoryEntry> developer = {Marker(), Probe("KXMainD.exe")};
    return {
        // Command lines near the limit, of thousands of tokens.
        {.name = "16,378 tokens in a command line of 32,766 bytes: the first six reach the target",
         .contents = app, .commandLine = LongestLineOf("launcher.exe 1 2 3 4 5 6", " x"),
         .candidate = "KXMain.exe", .arguments = " 1 2 3 4 5 6"},
        {.name = "thousands of quoted and empty tokens in 32,766 bytes: the first six, split",
         .contents = app,
         .commandLine = LongestLineOf(R"(launcher.exe "a b" "" c""d "e)" "\t" R"(f" g h)",
                                      R"( "x y" "")"),
         .candidate = "KXMain.exe", .arguments = " a b  cd e\tf g h"},
        {.name = "a seventh parameter of 32,741 bytes is dropped", .contents = app,
         .commandLine = "launcher.exe 1 2 3 4 5 6 " + std::string(kLongestCommandLine - 25, 'x'),
         .candidate = "KXMain.exe", .arguments = " 1 2 3 4 5 6"},
        // Parameters of thousands of bytes.
        {.name = "parameters of 1,000 and 30,000 bytes reach the target whole", .contents = app,
         .commandLine = "launcher.exe " + p1000 + " " + p30000,
         .directoryLength = kLineDirectory, .candidate = "KXMain.exe",
         .arguments = " " + p1000 + " " + p30000 + "    ", .targetLineLength = 31197},
        {.name = "the target's command line at 32,766 characters, the most a start takes: whole",
         .contents = app, .commandLine = "launcher.exe " + atLimit,
         .directoryLength = kLineDirectory, .candidate = "KXMain.exe",
         .arguments = " " + atLimit + "     ", .targetLineLength = kLongestCommandLine},
        {.name = "one character more: the start fails, silently, though the launcher's own fit",
         .contents = app, .commandLine = "launcher.exe " + pastLimit,
         .directoryLength = kLineDirectory, .expect = Ending::StartFails,
         .candidate = "KXMain.exe", .arguments = " " + pastLimit + "     ",
         .targetLineLength = kLongestCommandLine + 1},
        {.name = "1,000 placeholders in a value fill the target's line to 100 KB: the start fails",
         .contents = app, .commandLine = "launcher.exe " + placeholders + " " + p100,
         .directoryLength = kLineDirectory, .expect = Ending::StartFails,
         .candidate = "KXMain.exe", .arguments = " " + placeholdersFilled + " " + p100 + "    ",
         .targetLineLength = 100297},
        // Parameters 1 to 3 that fill each other's placeholders a thousand times: round 3
        // would hold 2 GB, and parameter 4 decides what is left of it.
        {.name = "a feeding chain of 6 KB, the fourth parameter empty: the short line, at once",
         .contents = app, .commandLine = "launcher.exe " + FeedingChain("\"\""),
         .candidate = "KXMain.exe", .arguments = kNoParameters},
        {.name = "a feeding chain of 6 KB, the fourth parameter one byte: 10^9 bytes, never "
                 "built, no start tried, nothing shown",
         .contents = app, .commandLine = "launcher.exe " + FeedingChain("x"),
         .expect = Ending::StartFails},
        // A large environment, USERDOMAIN last.
        {.name = "2,000 entries, USERDOMAIN last with qrVan inside: the developer candidate",
         .contents = developer, .environment = LargeEnvironment("Lab-qrVan-Net"),
         .candidate = "KXMainD.exe", .arguments = kNoParameters},
        {.name = "2,000 entries, USERDOMAIN last with qrVan at its bytes 251 to 255: kept",
         .contents = developer, .environment = LargeEnvironment(domainPad250 + "qrVan-Net"),
         .candidate = "KXMainD.exe", .arguments = kNoParameters},
        {.name = "2,000 entries, USERDOMAIN last with qrVan at its bytes 252 to 256: cut off",
         .contents = developer, .environment = LargeEnvironment(domainPad250 + "-qrVan"),
         .expect = Ending::NoTarget},
        // Working directories at the path limit.
        {.name = "258 bytes, the longest Wine enters, holding every file: the marker is found "
                 "and KXServer64.exe's 273-character path starts by its short form",
         .contents = {Marker(), Probe("KXServer64.exe"), Probe("KXMain.exe"),
                      Probe("KXMainD.exe")},
         .environment = {"USERDOMAIN=qrVan"}, .directoryLength = 258,
         .candidate = "KXServer64.exe", .arguments = kNoParameters, .byShortForm = true},
        {.name = "247 bytes: KXMain64.exe's 260-byte path starts by its short form, KXMain.exe "
                 "not tried",
         .contents = {Marker(), Probe("KXMain64.exe"), Probe("KXMain.exe")},
         .directoryLength = 247, .candidate = "KXMain64.exe", .arguments = kNoParameters,
         .targetLineLength = 346, .byShortForm = true},
        {.name = "247 bytes: KXServer64.exe's 262-byte path is found and starts by its short "
                 "form, not KXMain.exe",
         .contents = {Marker(), Probe("KXServer64.exe"), Probe("KXMain.exe")},
         .directoryLength = 247, .candidate = "KXServer64.exe", .arguments = kNoParameters,
         .byShortForm = true},
    };
}

TEST(RobustnessTest, OversizedInputUnderWine) {
    RunTable(OversizedCases());
}

}  // namespace
