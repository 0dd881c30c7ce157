// The host operations against the real Windows API (run under Wine).
//
// InitParameters reads the process's own command line, so its cases start this test
// program again as a child with a crafted command line: with LAUNCHER_TEST_TABLE set,
// the child builds its parameter table, writes it to that file and ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/windows/ansi_text.h"
#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "tests/support/code_page_lead_bytes.h"
#include "tests/support/pe_image_bytes.h"
#include "tests/support/wide_text.h"
#include "tests/windows/plain_folder_run.h"
#include "tests/windows/suite_run.h"
#include "tests/windows/windows_test_support.h"

namespace {

using ::testing::ElementsAreArray;

// ---- RegularFileExists ----------------------------------------------------------------

TEST(RegularFileExistsTest, AnswersForFilesDirectoriesAndFailures) {
    const ScratchDirectory scratch("regular");
    const std::string file = scratch.path + "\\plain.txt";
    const std::string attributed = scratch.path + "\\attributed.exe";
    WriteTextFile(file, "x");
    WriteTextFile(attributed, "x");
    ASSERT_TRUE(SetFileAttributesA(attributed.c_str(), FILE_ATTRIBUTE_HIDDEN |
                                                           FILE_ATTRIBUTE_READONLY |
                                                           FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(CreateDirectoryA((scratch.path + "\\ImpTrusk.hrb").c_str(), nullptr));

    struct ExistsCase {
        std::string name;
        std::string path;
        bool expected;
    };
    const std::vector<ExistsCase> rows = {
        {"plain file", file, true},
        {"hidden, read-only and system file", attributed, true},
        {"directory", scratch.path + "\\ImpTrusk.hrb", false},
        {"the scratch directory itself", scratch.path, false},
        {"missing file", scratch.path + "\\missing.exe", false},
        {"through a missing directory", scratch.path + "\\nothere\\plain.txt", false},
        {"empty path", "", false},
    };
    for (const ExistsCase& row : rows) {
        SCOPED_TRACE(row.name + ": " + row.path);
        EXPECT_EQ(WindowsRegularFileExists(nullptr, row.path).exists, row.expected);
    }
    SetFileAttributesA(attributed.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// ---- ImageRunnable ----------------------------------------------------------------------

// Under Wine on x86-64 Linux (a 64-bit system that runs 32-bit x86 programs too) the
// images of other machines are refused; anything that is no readable PE image is left to
// the start.
TEST(ImageRunnableTest, RefusesOnlyReadableImagesForAnotherMachine) {
    const ScratchDirectory scratch("images");
    const std::string i386 = PeImageBytes({});
    struct ImageCase {
        std::string name;
        std::string content;
        bool runnable;
    };
    const std::vector<ImageCase> rows = {
        {"a 32-bit x86 header", i386, true},
        {"a 64-bit x64 header", PeImageBytes({.machine = 0x8664, .optionalMagic = 0x020B}), true},
        {"an ARM64 header", PeImageBytes({.machine = 0xAA64, .optionalMagic = 0x020B}), false},
        {"an ARM header", PeImageBytes({.machine = 0x01C4}), false},
        {"a machine no Windows knows", PeImageBytes({.machine = 0x1234}), false},
        {"a .NET program marked 32-bit x86", PeImageBytes({.clrRuntimeHeader = true}), true},
        {"an ARM64 header cut inside its file header",
         PeImageBytes({.machine = 0xAA64}).substr(0, 0x80 + 10), true},
        {"an ARM64 header behind a damaged signature",
         "MZ" + PeImageBytes({.machine = 0xAA64}).substr(2, 0x7E) + "PX" +
             PeImageBytes({.machine = 0xAA64}).substr(0x82),
         true},
        {"a text file", "This file is no program.\r\n", true},
        {"an empty file", "", true},
    };
    for (const ImageCase& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = scratch.path + "\\image.exe";
        WriteTextFile(path, row.content);
        EXPECT_EQ(WindowsImageRunnable(nullptr, path), row.runnable);
    }
    EXPECT_TRUE(WindowsImageRunnable(nullptr, ProbeTargetPath()));
    EXPECT_TRUE(WindowsImageRunnable(nullptr, ThisModuleFileName()));
    EXPECT_TRUE(WindowsImageRunnable(nullptr, scratch.path + "\\missing.exe"));
    EXPECT_TRUE(WindowsImageRunnable(nullptr, scratch.path));
}

// ---- The encoding of the process's text -----------------------------------------------

// The lead-byte tables the unit tests use are the ones Windows itself describes.
TEST(TextEncodingTest, CodePagesAsWindowsDescribesThem) {
    struct EncodingCase {
        unsigned codePage;
        TextEncoding expected;
    };
    const std::vector<EncodingCase> rows = {
        {932, kCodePage932},     {936, kCodePage936},     {949, kCodePage949},
        {950, kCodePage950},     {1252, kSingleByteText}, {1250, kSingleByteText},
        {65001, kUtf8Text},      {12345, kSingleByteText},  // a code page no Windows knows
    };
    for (const EncodingCase& row : rows) {
        SCOPED_TRACE(row.codePage);
        EXPECT_TRUE(TextEncodingOfCodePage(row.codePage) == row.expected);
    }
}

// Back to the process's ANSI code page (this program has no UTF-8 setting): a character
// that comes back from Windows' own conversion as itself converts to those bytes; one
// that Windows turns into another (a look-alike, or "?") has no form at all. The test asks
// Windows by the round trip; AnsiOf must never hand on what Windows would substitute.
TEST(TextEncodingTest, TextBackInTheCodePageIsExactOrNone) {
    if (GetACP() == CP_UTF8) {
        GTEST_SKIP() << "this process runs in UTF-8, which holds every character";
    }
    // The fullwidth quotation mark and backslash, the division slash, Ł, ó, and "x".
    for (const std::wstring text :
         {L"\uFF02", L"\uFF3C", L"\u2215", L"\u0141", L"\u00F3", L"x"}) {
        SCOPED_TRACE(Utf8Of(text));
        char bytes[8] = {};
        const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), 1, bytes, sizeof(bytes),
                                               nullptr, nullptr);
        ASSERT_GT(length, 0);
        wchar_t back[4] = {};
        const int backLength = MultiByteToWideChar(CP_ACP, 0, bytes, length, back, 4);
        const bool exact = std::wstring(back, backLength) == text;
        const std::optional<std::string> converted = AnsiOf(text);
        if (exact) {
            EXPECT_EQ(converted, std::optional<std::string>(std::string(bytes, length)));
        } else {
            EXPECT_EQ(converted, std::nullopt)
                << "Windows would write it as byte 0x" << std::hex
                << static_cast<unsigned>(static_cast<unsigned char>(bytes[0]));
        }
    }
}

// A surrogate without its other half (a name NTFS allows) has no form in any code page:
// in this program's it becomes "?" or U+FFFD, and the conversion says it was not exact.
TEST(TextEncodingTest, AnUnpairedSurrogateIsNoExactCharacter) {
    for (const std::wstring text : {L"a\xD83D" L"b", L"a\xDCE6" L"b", L"ab\xD83D"}) {
        SCOPED_TRACE(text.size());
        const AnsiText converted = AnsiTextOf(text);
        EXPECT_FALSE(converted.exact);
        EXPECT_TRUE(converted.bytes == "a?b" || converted.bytes == "ab?" ||
                    converted.bytes == "a\xEF\xBF\xBD" "b" || converted.bytes == "ab\xEF\xBF\xBD")
            << converted.bytes;
    }
    EXPECT_TRUE(AnsiTextOf(L"abc").exact);
}

// ---- CurrentDirectory -----------------------------------------------------------------

TEST(CurrentDirectoryTest, ReportsTheDirectoryAsEnteredWithItsCase) {
    const ScratchDirectory scratch("MiXeD Case Dir");
    const CurrentDirectoryScope inside(scratch.path);
    EXPECT_EQ(WindowsCurrentDirectory(nullptr), scratch.path);
}

TEST(CurrentDirectoryTest, ReturnsLongDirectoriesWhole) {
    const ScratchDirectory scratch("long");
    // Directories up to the platform's limit for a current directory (MAX_PATH - 2).
    for (std::size_t length : {200u, 255u, 256u, 258u}) {
        SCOPED_TRACE(length);
        const std::string directory = MakeDirectoryOfLength(scratch.path, length);
        ASSERT_EQ(directory.size(), length);
        const CurrentDirectoryScope inside(directory);
        EXPECT_EQ(WindowsCurrentDirectory(nullptr), directory);
    }
}

TEST(CurrentDirectoryTest, RootKeepsItsBackslash) {
    const CurrentDirectoryScope inside("C:\\");
    EXPECT_EQ(WindowsCurrentDirectory(nullptr), "C:\\");
}

// ---- EnvironmentValue -----------------------------------------------------------------

TEST(EnvironmentValueTest, ReadsTheProcessEnvironment) {
    ASSERT_TRUE(SetEnvironmentVariableA("LauncherTestDomain", "Lab qrVan"));
    ASSERT_TRUE(SetEnvironmentVariableA("LAUNCHER_TEST_EMPTY", ""));
    ASSERT_TRUE(SetEnvironmentVariableA("LAUNCHER_TEST_LONG", std::string(300, 'v').c_str()));
    SetEnvironmentVariableA("LAUNCHER_TEST_ABSENT", nullptr);

    struct ValueCase {
        std::string name;
        std::string expected;
    };
    const std::vector<ValueCase> rows = {
        {"LauncherTestDomain", "Lab qrVan"},
        {"LAUNCHERTESTDOMAIN", "Lab qrVan"},
        {"launchertestdomain", "Lab qrVan"},
        {"LAUNCHER_TEST_EMPTY", ""},
        {"LAUNCHER_TEST_ABSENT", ""},
        {"LAUNCHER_TEST_LONG", std::string(255, 'v')},
    };
    for (const ValueCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WindowsEnvironmentValue(nullptr, row.name), row.expected);
    }
}

TEST(EnvironmentValueTest, FirstEntryWinsInACraftedBlock) {
    // Two entries that differ only in case cannot be made with SetEnvironmentVariableA,
    // so a child gets them in the block it is started with.
    const ChildTable child = RunChild("child", {"userdomain=First", "USERDOMAIN=Second"});
    EXPECT_EQ(child.userDomain, "First");
}

// ---- InitParameters, ParameterCount, Parameter ----------------------------------------

TEST(InitParametersTest, SplitsTheRealCommandLine) {
    struct ParametersCase {
        std::string commandLine;
        std::vector<std::string> parameters;
    };
    const std::vector<ParametersCase> rows = {
        {"x", {}},
        {"x a b", {"a", "b"}},
        {"   x   a   ", {"a"}},
        {R"("C:\Program Files\App\x.exe" a b)", {"a", "b"}},
        {R"("C:\a b\x.exe a b)", {}},
        {R"(x "a b" c)", {"a b", "c"}},
        {R"(x a "" b)", {"a", "", "b"}},
        {R"(x ")", {""}},
        {R"(x ab"cd ef"gh)", {"abcd efgh"}},
        {R"(x "a "" b")", {"a  b"}},
        {R"(x """ b c)", {" b c"}},
        {R"(x "C:\dir\" next)", {"C:\\dir\\", "next"}},
        {"x\ta\x01" "b", {"a", "b"}},
        {"x a\r\nb", {"a", "b"}},
        {"x \"a\tb\"", {"a\tb"}},
        {"x a\xA0" "b", {"a\xA0" "b"}},
        {"x 1 2 3 4 5 6 7 8", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"x " + std::string(1000, 'p'), {std::string(1000, 'p')}},
        {"", {}},
        {" \t ", {}},
    };
    for (const ParametersCase& row : rows) {
        SCOPED_TRACE("command line: " + row.commandLine.substr(0, 60));
        const ChildTable child = RunChild(row.commandLine, {});
        ASSERT_TRUE(child.ran);
        EXPECT_EQ(child.count, static_cast<int>(row.parameters.size()));
        EXPECT_THAT(child.parameters, ElementsAreArray(row.parameters));
        // Entry 0 is the module file name, never the typed program name.
        EXPECT_EQ(child.moduleName, ThisModuleFileName());
    }
}

// ---- SystemErrorText, RunAndWait -----------------------------------------------------

TEST(SystemErrorTextTest, OneLineOfTheSystemsTextOrNothing) {
    for (unsigned long code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT}) {
        SCOPED_TRACE(code);
        const std::string text = SystemErrorText(code);
        EXPECT_NE(text, "");
        EXPECT_EQ(text, SystemTextOf(code));
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    }
    // A code of no system message: no text, and nothing left behind.
    EXPECT_EQ(SystemErrorText(0x2000ABCDu), "");
}

// ---- RunAndWait -----------------------------------------------------------------------

TEST(RunAndWaitTest, StartsTheProgramInTheCurrentDirectoryAndWaits) {
    const ScratchDirectory scratch("run wait");
    const std::string target = scratch.path + "\\KXMain.exe";
    ASSERT_TRUE(CopyFileA(ProbeTargetPath().c_str(), target.c_str(), FALSE));
    const CurrentDirectoryScope inside(scratch.path);
    const ProbeSettings probe(scratch.path + "\\record.txt", "mark 1", 1000, 3);

    const auto started = std::chrono::steady_clock::now();
    const RunReport report = WindowsRunAndWait(nullptr, target, "-a \"b c\" d\\\" ");
    const auto elapsed = std::chrono::steady_clock::now() - started;

    const ProbeRecord record = ReadProbeRecord(scratch.path + "\\record.txt");
    ASSERT_TRUE(record.found);
    EXPECT_EQ(record.commandLine, "\"" + target + "\"  -a \"b c\" d\\\" ");
    EXPECT_EQ(record.currentDirectory, scratch.path);
    EXPECT_EQ(record.mark, "mark 1");
    // It returned only after the target's one-second sleep, exit code 3 and all.
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    EXPECT_TRUE(report.started);
    EXPECT_TRUE(report.ended);
    EXPECT_EQ(report.exitCode, 3u);
    EXPECT_EQ(report.error, 0u);
    EXPECT_EQ(report.errorText, "");
}

TEST(RunAndWaitTest, FailedStartsReturnAndStartNothing) {
    const ScratchDirectory scratch("failed start");
    const std::string noProgram = scratch.path + "\\KXMain.exe";
    WriteTextFile(noProgram, "this is no program");
    const ProbeSettings probe(scratch.path + "\\record.txt", "", 0, 0);
    struct FailedCase {
        std::string path;
        unsigned long error;  // 0: any error (Windows versions differ on an empty path)
    };
    const std::vector<FailedCase> rows = {
        {scratch.path + "\\missing.exe", ERROR_FILE_NOT_FOUND},
        {noProgram, ERROR_BAD_EXE_FORMAT},
        {std::string(), 0},
    };
    for (const FailedCase& row : rows) {
        SCOPED_TRACE(row.path);
        const RunReport report = WindowsRunAndWait(nullptr, row.path, "x");
        EXPECT_FALSE(ReadProbeRecord(scratch.path + "\\record.txt").found);
        EXPECT_FALSE(report.started);
        EXPECT_FALSE(report.ended);
        if (row.error != 0) {
            EXPECT_EQ(report.error, row.error);
        }
        EXPECT_NE(report.error, 0u);
        EXPECT_NE(report.errorText, "");
        EXPECT_EQ(report.errorText, SystemTextOf(report.error));
    }
}

TEST(RunAndWaitTest, ArgumentsBeyondTheWindowsLimitFailSilently) {
    const ScratchDirectory scratch("too long");
    const std::string target = scratch.path + "\\KXMain.exe";
    ASSERT_TRUE(CopyFileA(ProbeTargetPath().c_str(), target.c_str(), FALSE));
    const ProbeSettings probe(scratch.path + "\\record.txt", "", 0, 0);
    const RunReport tooLong = WindowsRunAndWait(nullptr, target, std::string(40000, 'a'));
    EXPECT_FALSE(ReadProbeRecord(scratch.path + "\\record.txt").found);
    EXPECT_FALSE(tooLong.started);
    EXPECT_NE(tooLong.error, 0u);
    EXPECT_NE(tooLong.errorText, "");
    EXPECT_EQ(tooLong.errorText, SystemTextOf(tooLong.error));
    WindowsRunAndWait(nullptr, target, std::string(30000, 'a'));
    const ProbeRecord record = ReadProbeRecord(scratch.path + "\\record.txt");
    ASSERT_TRUE(record.found);
    EXPECT_EQ(record.commandLine, "\"" + target + "\"  " + std::string(30000, 'a'));
}

}  // namespace

int main(int argc, char** argv) {
    if (IsParameterTableChild()) {
        return WriteParameterTableOfThisProcess();
    }
    // Its own path and the probe's beside it reach the ANSI calls.
    if (const int rerun = RerunFromPlainFolder({"probe_target.exe"}); rerun >= 0) {
        return rerun;
    }
    ::testing::InitGoogleMock(&argc, argv);
    return RunSuite();
}
