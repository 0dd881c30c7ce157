// The launcher where Windows does not honour the UTF-8 setting (Windows 7, 8.1, Windows 10
// before 1903), in the western code page 1252: the test-only build without the setting,
// handed its texts through the wide calls. Windows' own conversion to the code page puts
// a look-alike in place of a character the code page lacks (the fullwidth quotation mark
// becomes a quote, the fullwidth backslash a backslash, Łódź becomes Lódz); the launcher
// converts its texts itself and puts the code page's "?" there instead, which no file
// name can hold and no splitting rule reads as anything but an ordinary byte.

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"

namespace {

const std::string kFullwidthQuote = "\xEF\xBC\x82";      // U+FF02
const std::string kFullwidthBackslash = "\xEF\xBC\xBC";  // U+FF3C
const std::string kDivisionSlash = "\xE2\x88\x95";       // U+2215

// The system's ANSI code page, the one a program without the UTF-8 setting runs in
// (whatever this test program's own setting is).
unsigned SystemAnsiCodePage() {
    wchar_t digits[8] = {};
    if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, digits, 8) == 0) {
        return 0;
    }
    return static_cast<unsigned>(std::wcstoul(digits, nullptr, 10));
}

// Skips a test that needs the western code page, when this Windows runs another.
#define REQUIRE_CODE_PAGE_1252()                                                           \
    if (const unsigned codePage = SystemAnsiCodePage(); codePage != 1252) {                \
        GTEST_SKIP() << "needs the ANSI code page 1252; this Windows has " << codePage;    \
    }

LauncherRun& AddRunInCodePage(CaseBatch& batch, const std::vector<DirectoryEntry>& contents) {
    LauncherRun& run = batch.Add(contents);
    run.program = Programs().launcherWithoutUtf8;
    run.unicode = true;
    return run;
}

// Each look-alike where a "?" would be, and the same line with "?" in those places: both
// must split into the same parameters, the ones written out here.
TEST(AnsiCodePageTest, LookAlikesOfQuoteAndBackslashSplitAsQuestionMarks) {
    REQUIRE_CODE_PAGE_1252();
    const std::string lookAlikes = "a" + kFullwidthQuote + "b c" + kFullwidthBackslash + "d e" +
                                   kDivisionSlash + "f" + kFullwidthQuote + " g";
    const std::string questionMarks = "a?b c?d e?f? g";
    CaseBatch batch;
    AddRunInCodePage(batch, {Marker(), Probe("KXMain.exe")}).commandLine =
        "launcher.exe " + lookAlikes;
    AddRunInCodePage(batch, {Marker(), Probe("KXMain.exe")}).commandLine =
        "launcher.exe " + questionMarks;
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the look-alikes" : "the question marks");
        EXPECT_EQ(outcomes[i], StartedOutcome(batch.places[i]->path, "KXMain.exe",
                                              FilledWith({"a?b", "c?d", "e?f?", "g"}), true));
    }
}

// Łódź beside Lódz, each with the marker and a program of its own: started in Łódź, the
// launcher starts neither, shows the first message for the folder as the code page
// writes it (Ł and ź as "?"), and the trace says why.
TEST(AnsiCodePageTest, AFolderTheCodePageCannotWriteIsNoOtherFolder) {
    REQUIRE_CODE_PAGE_1252();
    const std::string polish = "\xC5\x81\xC3\xB3" "d\xC5\xBA";  // Łódź
    const std::string western = "L\xC3\xB3" "dz";                // Lódz
    const std::string written = "?\xC3\xB3" "d?";                // as the code page writes Łódź
    CaseBatch batch;
    LauncherRun& run = AddRunInCodePage(batch, {});
    const std::string parent = run.directory;
    Fill(parent, {Directory(polish), Directory(western)});
    Fill(parent + "\\" + polish, {Marker(), Probe("KXMain.exe")});
    Fill(parent + "\\" + western, {Marker(), Probe("KXMain.exe")});
    run.directory = parent + "\\" + polish;
    run.readTrace = true;
    std::vector<LaunchRecord> records;
    const std::vector<RunOutcome> outcomes = batch.Run(&records);
    EXPECT_EQ(outcomes[0], MarkerMissingOutcome(parent + "\\" + written, true));
    // The trace is in the code page's bytes: ó is 0xF3 there.
    const std::string directory = parent + "\\?\xF3" "d?\\";
    const std::vector<std::string> expected = {
        "launcher: working directory: " + directory + "\n",
        "launcher: marker not looked for: the folder's name holds characters that this "
        "Windows' ANSI code page, number 1252, cannot write; Windows 10 1903 or later can\n",
        "launcher: showing the message: " + directory + "ImpTrusk.hrb nicht gefunden !\n"};
    EXPECT_EQ(records[0].debugStrings, expected);
}

// The developer marker in fullwidth letters: Windows' own conversion makes it "qrVan".
TEST(AnsiCodePageTest, AUserDomainInFullwidthLettersAdmitsNoDeveloperCandidate) {
    REQUIRE_CODE_PAGE_1252();
    CaseBatch batch;
    AddRunInCodePage(batch, {Marker(), Probe("KXMainD.exe")}).environment = {
        "USERDOMAIN=\xEF\xBD\x91\xEF\xBD\x92\xEF\xBC\xB6\xEF\xBD\x81\xEF\xBD\x8E"};  // ｑｒＶａｎ
    EXPECT_EQ(batch.Run()[0], NoTargetOutcome());
}

// A shortcut's link name that the code page cannot write (Ł, ź, the fullwidth quotation
// mark): Windows' ANSI copy of it is a look-alike (Lódz, a plain quote), the name of another
// shortcut or of none. The target gets the link name exactly, with the flag and the show
// state, as a direct start gives them.
TEST(AnsiCodePageTest, ALinkNameTheCodePageCannotWriteReachesTheTargetExactly) {
    REQUIRE_CODE_PAGE_1252();
    const std::string desktop = "C:\\Users\\Public\\Desktop\\";
    const std::vector<std::string> links = {
        desktop + "\xC5\x81\xC3\xB3" "d\xC5\xBA Produkt.lnk",  // Łódź Produkt.lnk
        desktop + "Produkt" + kFullwidthQuote + ".lnk",
        desktop + "Produkt.lnk",  // one the code page writes: as always
    };
    CaseBatch batch;
    for (const std::string& link : links) {
        for (bool direct : {true, false}) {
            LauncherRun& run = AddRunInCodePage(batch, {Marker(), Probe("KXMain.exe")});
            run.startup = {STARTF_USESHOWWINDOW | STARTF_TITLEISLINKNAME, SW_SHOWMINNOACTIVE,
                           link};
            if (direct) {
                run.program = batch.places.back()->path + "\\KXMain.exe";
                run.commandLine = "\"" + run.program + "\"";
            }
        }
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE("link " + links[i]);
        const RunOutcome& direct = outcomes[2 * i];
        const RunOutcome& launched = outcomes[2 * i + 1];
        ASSERT_TRUE(direct.target.found);
        EXPECT_EQ(direct.target.startup.title, links[i]) << "a direct start";
        RunOutcome expected = StartedOutcome(batch.places[2 * i + 1]->path, "KXMain.exe",
                                             kArgumentHead + kNoParameters, true);
        expected.target.startup = direct.target.startup;
        EXPECT_EQ(launched, expected);
    }
}

}  // namespace
