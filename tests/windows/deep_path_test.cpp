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

#include "host/windows/run_elevated_and_wait.h"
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

// What the start as administrator hands the shell, one record for each call: the file,
// the folder, and how to show the program (the mask's hot key and monitor bits alone).
struct ShellCall {
    std::string file;
    std::string directory;
    ULONG showMask = 0;
    int show = 0;
    DWORD hotKey = 0;
    HANDLE monitor = nullptr;
    bool operator==(const ShellCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ShellCall& call) {
    return out << "file " << call.file << ", directory " << call.directory << ", mask 0x"
               << std::hex << call.showMask << ", show " << std::dec << call.show
               << ", hot key 0x" << std::hex << call.hotKey << ", monitor " << call.monitor
               << std::dec;
}
std::vector<ShellCall> shellCalls;
std::string refusedFile;  // the shell answers this one with error 3, any other with 1223

BOOL WINAPI RecordingShell(SHELLEXECUTEINFOA* info) {
    shellCalls.push_back({info->lpFile, info->lpDirectory != nullptr ? info->lpDirectory : "",
                          info->fMask & (SEE_MASK_HOTKEY | SEE_MASK_HMONITOR), info->nShow,
                          info->dwHotKey, info->hMonitor});
    SetLastError(shellCalls.back().file == refusedFile ? ERROR_PATH_NOT_FOUND : ERROR_CANCELLED);
    return FALSE;
}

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
    shellCalls.clear();
    refusedFile = target;
    ShellFunctions shell;
    shell.shellExecuteEx = RecordingShell;

    const WORD hotKey = 0x0600 | 'K';  // Ctrl+Alt+K: the key, and the modifiers above it
    const HANDLE monitor = reinterpret_cast<HANDLE>(std::uintptr_t{0x10001});
    const ShellShowRecord shown{SEE_MASK_HOTKEY | SEE_MASK_HMONITOR, SW_SHOWMINNOACTIVE, hotKey,
                                reinterpret_cast<std::uintptr_t>(monitor)};

    const RunReport report = RunElevatedWith(shell, shown, target, "4711", folder);
    const ULONG both = SEE_MASK_HOTKEY | SEE_MASK_HMONITOR;
    EXPECT_EQ(shellCalls,
              (std::vector<ShellCall>{
                  {target, folder, both, SW_SHOWMINNOACTIVE, hotKey, monitor},
                  {ShortPathOfFile(target), shortFolder, both, SW_SHOWMINNOACTIVE, hotKey,
                   monitor}}));
    EXPECT_FALSE(report.started);
    EXPECT_EQ(report.error, static_cast<std::uint32_t>(ERROR_CANCELLED));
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
