// The launcher in a two-byte ANSI code page, where Windows does not honour the UTF-8
// setting: Japanese (932) or simplified Chinese (936). The suite runs apart, in a locale
// of the test run's own that gives Wine that code page (tests/e2e/in-own-locale.sh), and
// runs the launcher built without the UTF-8 setting beside the shipped one.
//
// A folder such as 機能 (0x8B 0x40 0x94 0x5C in 932) or 誠 (0xD5 0x5C in 936) ends in the
// byte of the backslash, as the second byte of its last character. Its parent holds the
// traps 機能ImpTrusk.hrb and 機能KXMain.exe: a launcher that took that byte for a
// backslash would look in, and start from, the parent. And the first message is cut to
// its first 255 characters, never inside one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/support/wide_text.h"
#include "tests/windows/system_facts.h"

namespace {

// The folder whose last byte in the code page is 0x5C, in UTF-8.
std::string FolderEndingIn0x5C(UINT codePage) {
    return codePage == 932 ? "\xE6\xA9\x9F\xE8\x83\xBD"  // 機能
                           : "\xE8\xAA\xA0";             // 誠
}

// A character of two bytes in the code page that ends in 0x5C, in UTF-8.
std::string CharacterEndingIn0x5C(UINT codePage) {
    return codePage == 932 ? "\xE8\x83\xBD"  // 能
                           : "\xE8\xAA\xA0";  // 誠
}

// `text` as the launcher without the UTF-8 setting sees it: what the code page lacks
// becomes the code page's "?", never a look-alike.
std::string ThroughTheCodePage(const std::string& text) {
    const std::wstring wide = Widen(text);
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        ansi.data(), size, nullptr, nullptr);
    const int back = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
    std::wstring again(static_cast<std::size_t>(back), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, again.data(), back);
    return Utf8Of(again);
}

std::string Repeated(const std::string& text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// The first message as `shown`, but with the OK button's text as this Windows writes it
// in its language (确定 in Chinese): the one button, with the id of OK, is the launcher's
// to choose, its text the system's own.
RunOutcome WithTheSystemsButtonText(RunOutcome expected, const RunOutcome& shown) {
    if (expected.boxes.size() == 1 && shown.boxes.size() == 1 &&
        shown.boxes[0].buttons.size() == 1 && shown.boxes[0].buttons[0].id == IDOK) {
        expected.boxes[0].buttons[0].text = shown.boxes[0].buttons[0].text;
    }
    return expected;
}

enum class Expect { Started, MarkerMissing, MarkerMissingAsTheCodePageSeesIt };

struct CodePageCase {
    std::string name;
    std::string launcher;
    std::vector<std::string> folders;  // made one in the other below the case directory
    std::vector<DirectoryEntry> contents;  // of the last folder
    Expect expect;
};

// Three folders of two-byte characters that make the directory 256 characters long,
// below a case directory of `base` characters: its first message is longer than 255
// characters, and is cut inside the last folder. Linux takes at most 255 bytes in one
// name, 85 such characters; Wine enters a directory of up to 258.
std::vector<std::string> FoldersOf256Characters(std::size_t base, const std::string& character) {
    const std::size_t last = 256 - base - 3 - 2 * 80;
    return {Repeated(character, 80), Repeated(character, 80), Repeated(character, last)};
}

TEST(TwoByteCodePageTest, TheFolderWhoseLastByteIs0x5CIsTheWorkingDirectory) {
    if (const std::string why = WhyNoUtf8CodePage(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const UINT codePage = GetACP();
    if (codePage != 932 && codePage != 936) {
        GTEST_SKIP() << "needs a Windows whose ANSI code page is 932 (Japanese) or 936 "
                        "(simplified Chinese); this one has "
                     << codePage << " (under Wine: tests/e2e/in-own-locale.sh)";
    }
    const std::string folder = FolderEndingIn0x5C(codePage);
    const std::string polish = "\xC5\x81\xC3\xB3\x64\xC5\xBA";  // Łódź, outside the code page
    const std::vector<DirectoryEntry> app = {Marker(), Probe("KXMain.exe")};

    std::vector<CodePageCase> rows;
    for (const std::string& launcher : {Programs().launcherWithoutUtf8, Programs().launcher}) {
        const std::string which = launcher == Programs().launcher ? "shipped: " : "ANSI: ";
        rows.push_back({which + "the folder's own program starts", launcher, {folder}, app,
                        Expect::Started});
        rows.push_back({which + "marker missing: the first message names the folder", launcher,
                        {folder}, {Probe("KXMain.exe")}, Expect::MarkerMissing});
        rows.push_back({which + "a long first message keeps its first 255 characters", launcher,
                        {}, {}, Expect::MarkerMissing});
    }
    // The variant speaks the code page indeed: a folder the code page cannot name is lost
    // to it, as to any ANSI program, while the shipped launcher starts the program there.
    rows.push_back({"ANSI: a folder outside the code page", Programs().launcherWithoutUtf8,
                    {polish}, app, Expect::MarkerMissingAsTheCodePageSeesIt});
    rows.push_back({"shipped: a folder outside the code page", Programs().launcher, {polish}, app,
                    Expect::Started});

    CaseBatch batch;
    std::vector<std::string> directories;
    for (CodePageCase& row : rows) {
        LauncherRun& run = batch.Add({});
        if (row.folders.empty()) {
            row.folders = FoldersOf256Characters(Widen(run.directory).size(),
                                                 CharacterEndingIn0x5C(codePage));
        }
        // The traps: what the parent of the first folder would offer to a launcher that
        // took its last byte for a backslash.
        Fill(run.directory, {DirectoryEntry{row.folders[0] + "ImpTrusk.hrb", EntryKind::EmptyFile},
                             Probe(row.folders[0] + "KXMain.exe")});
        std::string directory = run.directory;
        for (const std::string& name : row.folders) {
            Fill(directory, {Directory(name)});
            directory += "\\" + name;
        }
        Fill(directory, row.contents);
        directories.push_back(directory);
        EXPECT_LE(Widen(directory).size(), 258u) << "the row itself";
        run.directory = directory;
        run.program = row.launcher;
        run.unicode = true;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        switch (rows[i].expect) {
        case Expect::Started:
            EXPECT_EQ(outcomes[i], StartedOutcome(directories[i], "KXMain.exe",
                                                  kArgumentHead + kNoParameters, true));
            break;
        case Expect::MarkerMissing:
            EXPECT_EQ(outcomes[i], WithTheSystemsButtonText(
                                       MarkerMissingOutcome(directories[i], true), outcomes[i]));
            break;
        case Expect::MarkerMissingAsTheCodePageSeesIt: {
            RunOutcome expected = MarkerMissingOutcome(directories[i], true);
            expected.boxes[0].text = ThroughTheCodePage(expected.boxes[0].text);
            EXPECT_NE(expected, MarkerMissingOutcome(directories[i], true)) << "the row itself";
            EXPECT_EQ(outcomes[i], WithTheSystemsButtonText(expected, outcomes[i]));
            break;
        }
        }
    }
}

// The trace of a folder the code page cannot write names the code page this Windows runs
// the launcher in, the one the deployer must keep the folder's name within.
TEST(TwoByteCodePageTest, TheTraceOfAFolderOutsideTheCodePageNamesThatCodePage) {
    const UINT codePage = GetACP();
    if (codePage != 932 && codePage != 936) {
        GTEST_SKIP() << "needs a Windows whose ANSI code page is 932 (Japanese) or 936 "
                        "(simplified Chinese); this one has "
                     << codePage << " (under Wine: tests/e2e/in-own-locale.sh)";
    }
    const std::string polish = "\xC5\x81\xC3\xB3\x64\xC5\xBA";  // Łódź, outside the code page
    CaseBatch batch;
    LauncherRun& run = batch.Add({});
    Fill(run.directory, {Directory(polish)});
    run.directory += "\\" + polish;
    Fill(run.directory, {Marker(), Probe("KXMain.exe")});
    run.program = Programs().launcherWithoutUtf8;
    run.unicode = true;
    run.readTrace = true;
    std::vector<LaunchRecord> records;
    batch.Run(&records);
    ASSERT_GE(records[0].debugStrings.size(), 2u);
    EXPECT_EQ(records[0].debugStrings[1],
              "launcher: marker not looked for: the folder's name holds characters that this "
              "Windows' ANSI code page, number " + std::to_string(codePage) +
                  ", cannot write; Windows 10 1903 or later can\n");
}

}  // namespace
