// Text outside the ANSI code page through the real program. The launcher runs with UTF-8
// as its process code page, so product folders, parameters and USERDOMAIN values in any
// script reach it, and its target, whole: nothing is replaced by a look-alike or "?",
// and a look-alike of the quote, the blank or the hyphen is an ordinary character to the
// splitting. Each run hands the launcher its texts through the wide calls, and reads the
// probe's record and the boxes as the wide calls give them. The cuts to 255 characters
// count Unicode characters, never bytes of one.
//
// And the other way round: a command line of ANSI bytes (every byte a western code page
// can hold) reaches the target exactly as before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/driver/launcher_case.h"
#include "tests/windows/system_facts.h"

namespace {

// Folder names in several scripts; the last holds a character outside the BMP, which
// UTF-16 writes as a surrogate pair.
const std::vector<std::string> kFolderNames = {
    "\xC5\x81\xC3\xB3\x64\xC5\xBA",                          // Łódź
    "\xCE\xA0\xCF\x81\xCE\xBF\xCF\x8A\xCF\x8C\xCE\xBD",      // Προϊόν
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE8\xA3\xBD\xE5\x93\x81",  // 日本語の製品
    "\xF0\x9F\x93\xA6 Produkt",                              // 📦 Produkt
};

const std::string kSmallL = "\xC5\x82";            // ł, two bytes in UTF-8
const std::string kPackage = "\xF0\x9F\x93\xA6";   // 📦, four bytes, two UTF-16 units

std::string Repeated(const std::string& text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

struct FolderCase {
    std::string name;
    std::string folder;  // made inside the case directory, the launcher's current one
    std::vector<DirectoryEntry> contents;
    Ending expect;
};

std::vector<FolderCase> FolderCases() {
    std::vector<FolderCase> rows;
    for (const std::string& folder : kFolderNames) {
        rows.push_back({"started in " + folder, folder, {Marker(), Probe("KXMain.exe")},
                        Ending::Started});
        rows.push_back({"marker missing in " + folder, folder, {Probe("KXMain.exe")},
                        Ending::MarkerMissing});
        rows.push_back({"no program in " + folder, folder, {Marker()}, Ending::NoTarget});
    }
    return rows;
}

TEST(UnicodeTextTest, ProductFoldersInAnyScript) {
    if (const std::string why = WhyNoUtf8CodePage(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::vector<FolderCase> rows = FolderCases();
    CaseBatch batch;
    std::vector<std::string> directories;
    for (const FolderCase& row : rows) {
        LauncherRun& run = batch.Add({});
        directories.push_back(run.directory + "\\" + row.folder);
        Fill(run.directory, {Directory(row.folder)});
        Fill(directories.back(), row.contents);
        run.directory = directories.back();
        run.commandLine = "launcher.exe 4711 " + kFolderNames[2];
        run.unicode = true;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        EXPECT_EQ(outcomes[i], EndingOutcome(rows[i].expect, directories[i], "KXMain.exe",
                                             " 4711 " + kFolderNames[2] + "    ", true));
    }
}

// Directories of 256 and 257 UTF-16 units (Wine enters up to 258), whose first message
// is longer than 255 characters, so the cut falls inside the run of characters that ends
// the directory. Linux takes at most 255 bytes in one name: the runs are spread over
// three folders below the case directory, which is `base` characters long.
struct LongMessageCase {
    std::string name;
    std::string lastFolder;            // after two folders of 100 times "ł"
    std::size_t shownBytesOfLast;      // how much of the last folder the message keeps
};

std::vector<LongMessageCase> LongMessageCases(std::size_t base) {
    const std::size_t before = base + 3 + 200;  // characters before the last folder
    const std::size_t run = 256 - before;       // "ł"s in a last folder that makes 256
    return {
        {"the cut falls inside a run of two-byte characters", Repeated(kSmallL, run),
         (run - 1) * kSmallL.size()},
        {"a four-byte character as the 255th character is kept whole",
         Repeated(kSmallL, run - 3) + Repeated(kPackage, 2),
         (run - 3) * kSmallL.size() + 2 * kPackage.size()},
    };
}

TEST(UnicodeTextTest, LongFirstMessageKeepsItsFirst255Characters) {
    if (const std::string why = WhyNoUtf8CodePage(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    CaseBatch batch;
    std::vector<LongMessageCase> rows;
    std::vector<std::string> shown;  // the expected text of each row's box
    for (std::size_t i = 0; i < 2; ++i) {
        LauncherRun& run = batch.Add({});
        rows.push_back(LongMessageCases(run.directory.size())[i]);
        std::string directory = run.directory;
        for (const std::string& folder :
             {Repeated(kSmallL, 100), Repeated(kSmallL, 100), rows.back().lastFolder}) {
            Fill(directory, {Directory(folder)});
            directory += "\\" + folder;
        }
        shown.push_back(directory.substr(
            0, directory.size() - rows.back().lastFolder.size() + rows.back().shownBytesOfLast));
        run.directory = directory;
        run.unicode = true;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        EXPECT_EQ(outcomes[i], MarkerMissingOutcome(batch.runs[i].directory, true));
        ASSERT_EQ(outcomes[i].boxes.size(), 1u);
        EXPECT_EQ(outcomes[i].boxes[0].text, shown[i]);
    }
}

struct ParameterCase {
    std::string name;
    std::string parameters;                // behind "launcher.exe "
    std::vector<std::string> expected;     // the parameters the launcher splits from them
};

std::vector<ParameterCase> ParameterCases() {
    return {
        {"Polish, Japanese, an emoji and Greek", "\xC5\x81ukasz \xE6\x97\xA5\xE6\x9C\xAC \"" +
                                                     kPackage + " box\" \xCE\xA9mega",
         {"\xC5\x81ukasz", "\xE6\x97\xA5\xE6\x9C\xAC", kPackage + " box", "\xCE\xA9mega"}},
        {"the fullwidth quotation mark is no quote",
         "a\xEF\xBC\x82" "b c\xEF\xBC\x82" "d",
         {"a\xEF\xBC\x82" "b", "c\xEF\xBC\x82" "d"}},
        {"typographic quotes and the double prime are no quotes",
         "\xE2\x80\x9Cx y\xE2\x80\x9D \xE2\x80\x9E" "a\xE2\x80\xB3",
         {"\xE2\x80\x9Cx", "y\xE2\x80\x9D", "\xE2\x80\x9E" "a\xE2\x80\xB3"}},
        {"the ideographic, em and no-break spaces separate nothing",
         "a\xE3\x80\x80" "b c\xE2\x80\x83" "d e\xC2\xA0" "f",
         {"a\xE3\x80\x80" "b", "c\xE2\x80\x83" "d", "e\xC2\xA0" "f"}},
        {"hyphens, the minus sign and the fullwidth hyphen stay as they are",
         "\xE2\x80\x90x \xE2\x88\x92y \xEF\xBC\x8Dz \xE2\x80\x93w",
         {"\xE2\x80\x90x", "\xE2\x88\x92y", "\xEF\xBC\x8Dz", "\xE2\x80\x93w"}},
    };
}

TEST(UnicodeTextTest, ParametersInAnyScriptReachTheTargetWhole) {
    if (const std::string why = WhyNoUtf8CodePage(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::vector<ParameterCase> rows = ParameterCases();
    CaseBatch batch;
    for (const ParameterCase& row : rows) {
        LauncherRun& run = batch.Add({Marker(), Probe("KXMain.exe")});
        run.commandLine = "launcher.exe " + row.parameters;
        run.unicode = true;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        EXPECT_EQ(outcomes[i], StartedOutcome(batch.places[i]->path, "KXMain.exe",
                                              FilledWith(rows[i].expected), true));
    }
}

struct DomainCase {
    std::string name;
    std::string value;  // of USERDOMAIN
    bool admitted;      // the developer candidate starts; else the second message
};

std::vector<DomainCase> DomainCases() {
    const std::string cyrillic = "\xD0\x94\xD0\xBE\xD0\xBC\xD0\xB5\xD0\xBD";  // Домен
    return {
        {"a value in Cyrillic that holds the marker", cyrillic + "-qrVan", true},
        {"the marker ends at character 255", Repeated(kSmallL, 250) + "qrVan", true},
        {"the marker ends at character 256", Repeated(kSmallL, 251) + "qrVan", false},
        {"the marker in fullwidth letters does not count",
         "\xEF\xBD\x91\xEF\xBD\x92\xEF\xBC\xB6\xEF\xBD\x81\xEF\xBD\x8E", false},
    };
}

TEST(UnicodeTextTest, UserDomainInAnyScript) {
    if (const std::string why = WhyNoUtf8CodePage(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::vector<DomainCase> rows = DomainCases();
    CaseBatch batch;
    for (const DomainCase& row : rows) {
        LauncherRun& run = batch.Add({Marker(), Probe("KXMainD.exe")});
        run.environment = {"USERDOMAIN=" + row.value};
        run.unicode = true;
    }
    const std::vector<RunOutcome> outcomes = batch.Run();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("case: " + rows[i].name);
        EXPECT_EQ(outcomes[i], rows[i].admitted
                                   ? StartedOutcome(batch.places[i]->path, "KXMainD.exe",
                                                    kArgumentHead + kNoParameters, true)
                                   : NoTargetOutcome());
    }
}

// Every byte 0x01..0xFF but the quote, in one quoted parameter, handed over by the ANSI
// calls of a western code page (the five bytes it leaves undefined included): the target
// reads back with GetCommandLineA exactly the bytes it would have got from a launcher
// that speaks that code page.
TEST(UnicodeTextTest, EveryAnsiByteReachesTheTargetUnchanged) {
    std::string bytes;
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        if (byte != '"') {
            bytes += static_cast<char>(byte);
        }
    }
    CaseBatch batch;
    batch.Add({Marker(), Probe("KXMain.exe")}).commandLine = "launcher.exe \"" + bytes + "\" x";
    const std::vector<RunOutcome> outcomes = batch.Run();
    EXPECT_EQ(outcomes[0],
              StartedOutcome(batch.places[0]->path, "KXMain.exe", FilledWith({bytes, "x"})));
}

}  // namespace
