// The host operations on paths too long for the ANSI calls, against the real Windows API
// (run under Wine). This program runs in the UTF-8 code page, as the launcher does (its
// manifest says so), so a path in any script is bytes of its code page: lengths count
// UTF-16 units, never bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "host/windows/ansi_text.h"
#include "host/windows/run_elevated_and_wait.h"
#include "host/windows/short_form_names_file.h"
#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "tests/support/pe_image_bytes.h"
#include "tests/support/wide_text.h"
#include "tests/windows/suite_run.h"
#include "tests/windows/system_facts.h"
#include "tests/windows/windows_test_support.h"

namespace {

// Names of one UTF-16 unit each: ASCII, a Polish letter no western ANSI code page holds
// (two bytes in UTF-8), a Japanese one (three bytes).
const std::vector<std::string> kLetters = {"d", "\xC5\x82", "\xE6\x97\xA5"};

TEST(DeepPathTest, ThisProgramRunsInUtf8) {
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
}

// A surrogate without its other half, as NTFS allows in a name: in UTF-8 it becomes U+FFFD,
// the bytes Windows' own conversion gives, and the conversion says it was not exact: the
// text names another folder than the one it came from. A whole pair is exact.
TEST(DeepPathTest, AnUnpairedSurrogateIsNoExactCharacter) {
    struct SurrogateCase {
        std::wstring text;
        bool exact;
    };
    const std::vector<SurrogateCase> rows = {
        {L"C:\\a\xD83D" L"b", false},          // a high surrogate alone
        {L"C:\\a\xDCE6" L"b", false},          // a low one alone
        {L"C:\\ab\xD83D", false},              // a high one at the end
        {L"C:\\a\xDCE6\xD83D" L"b", false},    // both, in the wrong order
        {L"C:\\a\xD83D\xDCE6" L"b", true},     // a pair: U+1F4E6
    };
    for (const SurrogateCase& row : rows) {
        SCOPED_TRACE(row.text.size());
        const int size = static_cast<int>(row.text.size());
        std::string windows(static_cast<std::size_t>(WideCharToMultiByte(
                                CP_UTF8, 0, row.text.data(), size, nullptr, 0, nullptr, nullptr)),
                            '\0');
        WideCharToMultiByte(CP_UTF8, 0, row.text.data(), size, windows.data(),
                            static_cast<int>(windows.size()), nullptr, nullptr);
        const AnsiText converted = AnsiTextOf(row.text);
        EXPECT_EQ(converted.bytes, windows);
        EXPECT_EQ(converted.exact, row.exact);
    }
}

// A file, a directory of the same length, a missing file and a missing folder on the
// way, at lengths on both sides of the ANSI limit (259).
TEST(DeepPathTest, RegularFileExistsAnswersAtAnyLength) {
    const ScratchDirectory scratch("exists");
    for (const std::string& letter : kLetters) {
        for (std::size_t length : {259u, 260u, 261u, 300u}) {
            SCOPED_TRACE(letter + " " + std::to_string(length));
            const std::string folder =
                MakeDeepDirectory(scratch.path + "\\" + letter, length - 11, letter);
            const std::string file = folder + "\\KXMain.exe";
            ASSERT_EQ(Utf16Length(file), length);
            WriteTextFile(file, "x");
            ASSERT_TRUE(CreateDirectoryW(ExtendedLengthPathOf(folder + "\\KXMain.dir").c_str(),
                                         nullptr));
            const FileTest found = WindowsRegularFileExists(nullptr, file);
            EXPECT_TRUE(found.exists);
            EXPECT_EQ(found.error, 0u);
            const FileTest directory = WindowsRegularFileExists(nullptr, folder + "\\KXMain.dir");
            EXPECT_FALSE(directory.exists);
            EXPECT_EQ(directory.error, 0u);
            const FileTest missing = WindowsRegularFileExists(nullptr, folder + "\\KXMain.exf");
            EXPECT_FALSE(missing.exists);
            EXPECT_EQ(missing.error, static_cast<unsigned>(ERROR_FILE_NOT_FOUND));
            EXPECT_EQ(missing.errorText, "");
            const FileTest through = WindowsRegularFileExists(nullptr, folder + "x\\KXMain.exe");
            EXPECT_FALSE(through.exists);
            EXPECT_EQ(through.error, static_cast<unsigned>(ERROR_PATH_NOT_FOUND));
            EXPECT_EQ(through.errorText, "");
        }
    }
}

// A test that fails for another reason than that nothing is there says which, with the
// system's text, within the limit and beyond it.
TEST(DeepPathTest, ATestThatCannotBeAnsweredSaysWhy) {
    const ScratchDirectory scratch("reason");
    const std::string deep = MakeDeepDirectory(scratch.path, 280);
    for (const std::string& folder : {scratch.path, deep}) {
        SCOPED_TRACE(Utf16Length(folder));
        const FileTest test = WindowsRegularFileExists(nullptr, folder + "\\KX<Main>.exe");
        EXPECT_FALSE(test.exists);
        EXPECT_EQ(test.error, static_cast<unsigned>(ERROR_INVALID_NAME));
        EXPECT_NE(test.errorText, "");
        EXPECT_EQ(test.errorText, SystemTextOf(ERROR_INVALID_NAME));
    }
}

// The image of a program deep down is read: an ARM64 one is refused, as within the limit.
TEST(DeepPathTest, ImageRunnableReadsTheImageAtAnyLength) {
    const ScratchDirectory scratch("image");
    const std::string folder = MakeDeepDirectory(scratch.path, 290, kLetters[1]);
    const std::string path = folder + "\\KXMain64.exe";
    WriteTextFile(path, PeImageBytes({.machine = 0xAA64, .optionalMagic = 0x020B}));
    EXPECT_FALSE(WindowsImageRunnable(nullptr, path));
    WriteTextFile(path, PeImageBytes({.machine = 0x8664, .optionalMagic = 0x020B}));
    EXPECT_TRUE(WindowsImageRunnable(nullptr, path));
}

// The short form names the same file, and is short enough for every call.
TEST(DeepPathTest, TheShortFormOfALongPathNamesTheSameFile) {
    const ScratchDirectory scratch("short form");
    for (const std::string& letter : kLetters) {
        SCOPED_TRACE(letter);
        const std::string folder = MakeDeepDirectory(scratch.path + "\\" + letter, 290, letter);
        const std::string file = folder + "\\KXServer64.exe";
        WriteTextFile(file, "the same file " + letter);
        const std::string shortPath = ShortPathOfFile(file);
        ASSERT_NE(shortPath, "");
        EXPECT_LT(Utf16Length(shortPath), 260u) << shortPath;
        EXPECT_TRUE(WindowsRegularFileExists(nullptr, shortPath).exists);
        EXPECT_EQ(ReadTextFile(shortPath), "the same file " + letter);
    }
}

// The extended-length form of a network path: \\server\share becomes \\?\UNC\server\share
// (GetFullPathNameW leaves a network path as it is); a drive path gets \\?\ in front; a
// path that has either prefix, or \\.\, goes over unchanged.
TEST(DeepPathTest, TheExtendedLengthFormOfANetworkPath) {
    const std::wstring deep = std::wstring(250, L'd') + L"\\KXMain.exe";
    const std::vector<std::pair<std::wstring, std::wstring>> rows = {
        {L"\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + deep},
        {L"C:\\App\\" + deep, L"\\\\?\\C:\\App\\" + deep},
        {L"\\\\?\\UNC\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
    };
    for (const auto& [path, extended] : rows) {
        EXPECT_TRUE(ExtendedLengthPath(path) == extended)
            << Utf8Of(path) << " -> " << Utf8Of(ExtendedLengthPath(path));
    }
}

struct DeepStartCase {
    std::string letter;
    std::size_t folderLength;  // the current directory's
    std::string name;
    bool byShortForm;
};

// Within the limit the start is as it always was; beyond it the program starts by its
// short form, in the long folder, with the arguments exactly as they were, where this
// Windows takes that.
TEST(DeepPathTest, RunAndWaitStartsByTheFormThisWindowsTakes) {
    const std::vector<DeepStartCase> rows = {
        {"d", 248, "KXMain.exe", false},      // 259: as always
        {"d", 245, "KXServer64.exe", true},   // 260
        {"d", 258, "KXServer64.exe", true},   // 273, the deepest current directory
        {kLetters[1], 249, "KXMain.exe", true},
        {kLetters[2], 258, "KXMain64.exe", true},
    };
    const std::string arguments = "-a \"b c\" \xC5\x82 ";
    for (const DeepStartCase& row : rows) {
        SCOPED_TRACE(row.letter + " " + std::to_string(row.folderLength) + " " + row.name);
        const ScratchDirectory scratch("start");
        const std::string folder = MakeDeepDirectory(scratch.path, row.folderLength, row.letter);
        const std::string target = folder + "\\" + row.name;
        ASSERT_TRUE(CopyFileW(ExtendedLengthPathOf(ProbeTargetPath()).c_str(),
                              ExtendedLengthPathOf(target).c_str(), FALSE));
        const ProbeSettings probe(scratch.path + "\\record.txt", "deep", 0, 0);
        const CurrentDirectoryScope inside(folder);
        ASSERT_EQ(WindowsCurrentDirectory(nullptr), folder);

        // Beyond the limit, what this Windows takes: the short form, or (a 32-bit process
        // under Wine) no form at all, and then nothing starts.
        const bool taken = !row.byShortForm || StartsByShortForm(target);
        const RunReport report = WindowsRunAndWait(nullptr, target, arguments);
        if (!taken) {
            EXPECT_FALSE(ReadProbeRecord(scratch.path + "\\record.txt").found);
            EXPECT_FALSE(report.started);
            EXPECT_TRUE(report.pathTooLong);
            EXPECT_EQ(report.shortForm, ShortPathOfFile(target));
            EXPECT_EQ(report.pathLength, Utf16Length(target));
            continue;
        }
        // As the probe's wide calls give it: the probe runs in the system's code page.
        const ProbeRecord record =
            ReadProbeRecord(scratch.path + "\\record.txt", ProbeText::Wide);
        ASSERT_TRUE(record.found) << report.error << " " << report.errorText << " "
                                  << report.shortForm << " " << report.pathTooLong;
        EXPECT_TRUE(report.started);
        EXPECT_TRUE(report.ended);
        const std::string startedBy = row.byShortForm ? ShortPathOfFile(target) : target;
        EXPECT_EQ(record.commandLine, "\"" + startedBy + "\"  " + arguments);
        EXPECT_EQ(record.currentDirectory, folder);
        EXPECT_EQ(report.shortForm, row.byShortForm ? startedBy : "");
        EXPECT_EQ(report.pathLength, row.byShortForm ? Utf16Length(target) : 0u);
        EXPECT_FALSE(report.pathTooLong);
    }
}

// A deep folder on a network share, named \\server\share\...: the short form is taken for
// the tested file whichever way either is written (the share's \\?\UNC\ form, the drive's
// own short form of the same file), never for another; and where this Windows gives a short
// form on the share (Wine gives none there), the program starts by it. The share is the
// administrative one an administrator has (Wine's prefix here has it too).
TEST(DeepPathTest, AShortFormOnANetworkShareNamesTheTestedFile) {
    const ScratchDirectory scratch("share");
    ASSERT_EQ(scratch.path.rfind("C:\\", 0), 0u) << scratch.path;
    const std::string share = "\\\\localhost\\C$";
    if (GetFileAttributesW(Widen(share + scratch.path.substr(2)).c_str()) ==
        INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "no share " << share << " here";
    }
    const std::string local = MakeDeepDirectory(scratch.path, 240);
    const std::string folder = share + local.substr(2);
    const std::string target = folder + "\\KXServer64.exe";
    ASSERT_LE(Utf16Length(folder), 258u);
    ASSERT_GT(Utf16Length(target), 259u);
    ASSERT_TRUE(CopyFileW(ExtendedLengthPathOf(ProbeTargetPath()).c_str(),
                          ExtendedLengthPathOf(local + "\\KXServer64.exe").c_str(), FALSE));
    WriteTextFile(local + "\\KXMain.exe", "another file");
    const std::wstring onShare = Widen(target);
    const std::wstring driveShortForm = Widen(ShortPathOfFile(local + "\\KXServer64.exe"));
    EXPECT_TRUE(ShortFormNamesFile(driveShortForm, onShare));
    EXPECT_TRUE(ShortFormNamesFile(onShare, L"\\\\?\\UNC\\localhost\\C$" + onShare.substr(14)));
    EXPECT_FALSE(ShortFormNamesFile(Widen(ShortPathOfFile(local + "\\KXMain.exe")), onShare));

    const std::string shortForm = ShortPathOfFile(target);
    if (shortForm.empty() || !StartsByShortForm(target)) {
        return;
    }
    const ProbeSettings probe(scratch.path + "\\record.txt", "share", 0, 0);
    const CurrentDirectoryScope inside(folder);
    const RunReport report = WindowsRunAndWait(nullptr, target, "4711");
    const ProbeRecord record = ReadProbeRecord(scratch.path + "\\record.txt", ProbeText::Wide);
    ASSERT_TRUE(record.found) << report.error << " " << report.errorText << " "
                              << report.shortForm << " " << report.shortFormNamesAnother;
    EXPECT_EQ(record.commandLine, "\"" + shortForm + "\"  4711");
}

// A damaged program deep down is no path too long: the short form's start fails as the
// same file fails in a short folder (Windows' own error for it, asked here with
// CreateProcessW), and that error is reported.
TEST(DeepPathTest, ADamagedProgramInADeepFolderKeepsItsOwnError) {
    const ScratchDirectory scratch("damaged");
    WriteTextFile(scratch.path + "\\KXServer64.exe", "not a program");
    std::wstring line = L"\"" + Widen(scratch.path) + L"\\KXServer64.exe\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &process));
    const DWORD damaged = GetLastError();
    const std::string folder = MakeDeepDirectory(scratch.path, 250);
    const std::string target = folder + "\\KXServer64.exe";
    WriteTextFile(target, "not a program");
    if (!StartsByShortForm(target)) {
        GTEST_SKIP() << "this Windows starts no program by that path's short form";
    }
    const CurrentDirectoryScope inside(folder);
    const RunReport report = WindowsRunAndWait(nullptr, target, "");
    EXPECT_FALSE(report.started);
    EXPECT_FALSE(report.pathTooLong);
    EXPECT_EQ(report.error, damaged);
    EXPECT_EQ(report.shortForm, ShortPathOfFile(target));
}

// A stand-in shell that takes both calls and records all it was handed; it answers each
// call with the next of `answers` (an error, or 0: started, with no process to wait for),
// 1223 when none is left.
struct HandedToShell {
    bool wide = false;  // by ShellExecuteExW
    std::string verb;
    std::string file;
    std::string parameters;
    std::string directory;
    ULONG mask = 0;
    int show = 0;
    DWORD hotKey = 0;
    HANDLE monitor = nullptr;
    bool operator==(const HandedToShell&) const = default;
};
std::ostream& operator<<(std::ostream& out, const HandedToShell& call) {
    return out << (call.wide ? "wide" : "ANSI") << " call, verb " << call.verb << ", file "
               << call.file << ", " << call.parameters.size() << " bytes of parameters, "
               << "directory " << call.directory << ", mask 0x" << std::hex << call.mask
               << ", show " << std::dec << call.show << ", hot key 0x" << std::hex
               << call.hotKey << ", monitor " << call.monitor << std::dec;
}
std::vector<HandedToShell> handed;
std::vector<DWORD> answers;

std::string Text(const char* text) {
    return text != nullptr ? text : "";
}
std::string Text(const wchar_t* text) {
    return text != nullptr ? Utf8Of(text) : "";
}

template <typename Info>
BOOL AnswerAsTheShell(Info* info, bool wide) {
    handed.push_back({wide, Text(info->lpVerb), Text(info->lpFile), Text(info->lpParameters),
                      Text(info->lpDirectory), info->fMask, info->nShow, info->dwHotKey,
                      info->hMonitor});
    const DWORD answer = answers.empty() ? ERROR_CANCELLED : answers.front();
    if (!answers.empty()) {
        answers.erase(answers.begin());
    }
    info->hProcess = nullptr;
    SetLastError(answer);
    return answer == 0;
}
BOOL WINAPI StandInShell(SHELLEXECUTEINFOA* info) {
    return AnswerAsTheShell(info, false);
}
BOOL WINAPI StandInShellWide(SHELLEXECUTEINFOW* info) {
    return AnswerAsTheShell(info, true);
}

ShellFunctions StandInShellFunctions() {
    ShellFunctions shell;
    shell.shellExecuteEx = StandInShell;
    shell.shellExecuteExWide = StandInShellWide;
    return shell;
}

constexpr ULONG kAlwaysMasked = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;

// In a deep folder, where the shell refuses the whole path, the short form of the program
// goes to it beside the short form of the folder: beside the whole folder the shell
// refuses the short program too. Each form gets the shortcut's Run setting, hot key and
// monitor. The person then declines the prompt, and nothing more is tried. Wine's shell
// refuses every such start and drops the hot key and the monitor, so a shell of the
// test's stands in.
TEST(DeepPathTest, TheStartAsAdministratorHandsTheShellBothShortForms) {
    const ScratchDirectory scratch("elevated");
    const std::string folder = MakeDeepDirectory(scratch.path, 250);
    const std::string target = folder + "\\KXServer64.exe";
    WriteTextFile(target, "the shell stands in for the program");
    const std::string shortFolder = ShortPathOfFile(folder);
    ASSERT_NE(shortFolder, "");
    ASSERT_NE(shortFolder, folder);
    handed.clear();
    answers = {ERROR_PATH_NOT_FOUND, ERROR_CANCELLED};

    const WORD hotKey = 0x0600 | 'K';  // Ctrl+Alt+K: the key, and the modifiers above it
    const HANDLE monitor = reinterpret_cast<HANDLE>(std::uintptr_t{0x10001});
    const ShellShowRecord shown{SEE_MASK_HOTKEY | SEE_MASK_HMONITOR, SW_SHOWMINNOACTIVE, hotKey,
                                reinterpret_cast<std::uintptr_t>(monitor)};

    const RunReport report =
        RunElevatedWith(StandInShellFunctions(), shown, target, "4711", folder);
    const ULONG mask = kAlwaysMasked | SEE_MASK_HOTKEY | SEE_MASK_HMONITOR;
    EXPECT_EQ(handed, (std::vector<HandedToShell>{
                          {false, "runas", target, "4711", folder, mask, SW_SHOWMINNOACTIVE,
                           hotKey, monitor},
                          {false, "runas", ShortPathOfFile(target), "4711", shortFolder, mask,
                           SW_SHOWMINNOACTIVE, hotKey, monitor}}));
    EXPECT_FALSE(report.started);
    EXPECT_EQ(report.error, static_cast<std::uint32_t>(ERROR_CANCELLED));
}

// Lines of 65,535, 65,536 and 65,537 bytes as the shell builds them (the quoted file, one
// blank, the parameters): the first goes by the ANSI call, as every start as
// administrator has gone; the longer ones by the wide call, whole. Either call gets the
// verb, the whole parameters, the product folder (else the program would start in
// System32), no box of the shell's own, the Run setting, the hot key and the monitor; the
// report says which call carried the line.
TEST(DeepPathTest, TheStartAsAdministratorHandsALongLineWholeByTheCallThatCarriesIt) {
    const ScratchDirectory scratch("elevated line");
    const std::string target = scratch.path + "\\KXMain.exe";
    const WORD hotKey = 0x0600 | 'K';
    const HANDLE monitor = reinterpret_cast<HANDLE>(std::uintptr_t{0x10001});
    const ShellShowRecord shown{SEE_MASK_HOTKEY | SEE_MASK_HMONITOR, SW_SHOWMINNOACTIVE, hotKey,
                                reinterpret_cast<std::uintptr_t>(monitor)};
    const std::string sun = "\xE6\x97\xA5";  // three bytes, one unit
    for (const std::size_t bytes : {65535u, 65536u, 65537u}) {
        SCOPED_TRACE(std::to_string(bytes) + " bytes");
        const std::size_t fill = bytes - (target.size() + 3);
        std::string parameters;
        while (parameters.size() + sun.size() <= fill) {
            parameters += sun;
        }
        parameters.append(fill - parameters.size(), 'x');
        ASSERT_EQ(target.size() + 3 + parameters.size(), bytes);
        handed.clear();
        answers = {0};
        const RunReport report = RunElevatedWith(StandInShellFunctions(), shown, target,
                                                 parameters, scratch.path + "\\");
        const bool wide = bytes > 65535;
        EXPECT_EQ(handed, (std::vector<HandedToShell>{
                              {wide, "runas", target, parameters, scratch.path + "\\",
                               kAlwaysMasked | SEE_MASK_HOTKEY | SEE_MASK_HMONITOR,
                               SW_SHOWMINNOACTIVE, hotKey, monitor}}));
        EXPECT_TRUE(report.started);
        EXPECT_TRUE(report.noProcess);
        EXPECT_EQ(report.wideLine, wide);
    }
}

// In a deep folder, any refusal of the whole path but the person's decline leads on to the
// short forms (Wine 10's shell answers error 5 there, Wine 8's error 3); a decline, of
// either form, ends the start, so the prompt never comes twice. The report names both
// refusals.
TEST(DeepPathTest, TheStartAsAdministratorGoesOnToTheShortFormAfterAnyRefusalButADecline) {
    const ScratchDirectory scratch("elevated refusals");
    const std::string folder = MakeDeepDirectory(scratch.path, 250);
    const std::string target = folder + "\\KXServer64.exe";
    WriteTextFile(target, "the shell stands in for the program");
    const std::string shortTarget = ShortPathOfFile(target);
    const std::string shortFolder = ShortPathOfFile(folder);
    ASSERT_NE(shortFolder, folder);
    struct RefusalCase {
        std::vector<DWORD> answers;  // to the whole path, then to the short form
        std::size_t calls;
        bool started;
        bool pathTooLong;
    };
    const std::vector<RefusalCase> rows = {
        {{ERROR_ACCESS_DENIED, 0}, 2, true, false},
        {{ERROR_PATH_NOT_FOUND, 0}, 2, true, false},
        {{ERROR_ACCESS_DENIED, ERROR_CANCELLED}, 2, false, false},
        {{ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED}, 2, false, true},
        {{ERROR_CANCELLED}, 1, false, false},
    };
    const ShellShowRecord shown{};
    for (const RefusalCase& row : rows) {
        SCOPED_TRACE("answers " + std::to_string(row.answers[0]) +
                     (row.answers.size() > 1 ? ", " + std::to_string(row.answers[1]) : ""));
        handed.clear();
        answers = row.answers;
        const RunReport report =
            RunElevatedWith(StandInShellFunctions(), shown, target, "4711", folder);
        const std::vector<HandedToShell> both = {
            {false, "runas", target, "4711", folder, kAlwaysMasked, SW_SHOWNORMAL, 0, nullptr},
            {false, "runas", shortTarget, "4711", shortFolder, kAlwaysMasked, SW_SHOWNORMAL, 0,
             nullptr}};
        EXPECT_EQ(handed, std::vector<HandedToShell>(both.begin(), both.begin() + row.calls));
        EXPECT_EQ(report.started, row.started);
        EXPECT_EQ(report.pathTooLong, row.pathTooLong);
        EXPECT_EQ(report.error, row.started ? 0u : row.answers.back());
        EXPECT_EQ(report.errorText, row.started ? "" : SystemTextOf(row.answers.back()));
        EXPECT_EQ(report.wholePathError, row.calls == 2 ? row.answers[0] : 0u);
        EXPECT_EQ(report.wholePathErrorText, row.calls == 2 ? SystemTextOf(row.answers[0]) : "");
        EXPECT_EQ(report.shortForm, row.calls == 2 ? shortTarget : "");
    }
}

// Folders whose names are valid short names already have no shorter form: where the
// whole path is refused, nothing is started, and the report says why.
TEST(DeepPathTest, RunAndWaitStartsNothingWhereNoFormFits) {
    const ScratchDirectory scratch("no short");
    std::string folder = scratch.path;
    while (Utf16Length(folder) + 9 <= 258) {
        folder += "\\DDDDDDDD";
        ASSERT_TRUE(CreateDirectoryW(ExtendedLengthPathOf(folder).c_str(), nullptr));
    }
    const std::string target = folder + "\\KXMAIN.EXE";
    ASSERT_GE(Utf16Length(target), 260u);
    ASSERT_TRUE(CopyFileW(ExtendedLengthPathOf(ProbeTargetPath()).c_str(),
                          ExtendedLengthPathOf(target).c_str(), FALSE));
    ASSERT_GE(Utf16Length(ShortPathOfFile(target)), 260u) << ShortPathOfFile(target);
    const ProbeSettings probe(scratch.path + "\\record.txt", "", 0, 0);
    const CurrentDirectoryScope inside(folder);

    const RunReport report = WindowsRunAndWait(nullptr, target, "x");
    EXPECT_FALSE(ReadProbeRecord(scratch.path + "\\record.txt").found);
    EXPECT_FALSE(report.started);
    EXPECT_TRUE(report.pathTooLong) << report.error << " " << report.errorText;
    EXPECT_EQ(report.pathLength, Utf16Length(target));
    EXPECT_EQ(report.shortForm, "");
}

}  // namespace

// Every test here hands the host operations paths in other scripts, which only the UTF-8
// code page carries: where Windows ignores the setting, the whole program is skipped.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (const std::string why = WhyNoUtf8CodePage(); !why.empty()) {
        std::printf("skipped: %s\n", why.c_str());
        return kSuiteSkipped;
    }
    return RunSuite();
}
