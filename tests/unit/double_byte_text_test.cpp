// Text in a double-byte ANSI code page, where the launcher runs on a Japanese, Chinese or
// Korean Windows that does not honour the UTF-8 setting: a character is one byte, or two
// when it begins with a lead byte, and its second byte may be any byte from 0x40 up,
// the backslash 0x5C included. The working directory gets its backslash by characters,
// and the cuts to 255 characters never split one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/launch_sequence.h"
#include "rules/environment_value.h"
#include "rules/parameter_table.h"
#include "rules/short_text.h"
#include "tests/support/code_page_lead_bytes.h"
#include "tests/support/recording_host.h"

namespace {

using ::testing::IsEmpty;

// Folder names whose last byte is 0x5C, the second byte of their last character.
const std::string kKinou932 = "\x8B\x40\x94\x5C";  // 機能 in Shift JIS
const std::string kMakoto936 = "\xD5\x5C";         // 誠 in GBK
const std::string kKyo950 = "\xB3\x5C";            // 許 in Big5

std::string Repeated(const std::string& text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

struct DirectoryCase {
    std::string name;
    std::string current;
    TextEncoding encoding;
    bool appended;  // the working directory is `current` and one backslash
};

TEST(DoubleByteTextTest, WorkingDirectoryGetsItsBackslashByCharacters) {
    const std::vector<DirectoryCase> rows = {
        {"932: a folder that ends in the second byte 0x5C", "C:\\App\\" + kKinou932, kCodePage932,
         true},
        {"936: a folder that ends in the second byte 0x5C", "C:\\App\\" + kMakoto936,
         kCodePage936, true},
        {"950: a folder that ends in the second byte 0x5C", "C:\\App\\" + kKyo950, kCodePage950,
         true},
        {"932: the same folder with its own backslash", "C:\\App\\" + kKinou932 + "\\",
         kCodePage932, false},
        {"932: the root", "C:\\", kCodePage932, false},
        {"932: empty", "", kCodePage932, true},
        {"932: a second byte that is also a lead byte, then a backslash",
         "C:\\\x94\x81\\", kCodePage932, false},
        {"932: a one-byte katakana before a backslash", "C:\\\xB1\\", kCodePage932, false},
        {"936: the same bytes are one character there", "C:\\\xB1\\", kCodePage936, true},
        {"932: a lead byte takes the backslash after it", "C:\\a\x81\\", kCodePage932, true},
        {"932: the last lead byte of the first range takes the backslash after it",
         "C:\\App\\\x9F\x5C", kCodePage932, true},
        {"932: the last lead byte of the second range takes the backslash after it",
         "C:\\App\\\xFC\x5C", kCodePage932, true},
        {"936: the last lead byte takes the backslash after it", "C:\\App\\\xFE\x5C",
         kCodePage936, true},
        {"949: the last lead byte takes the backslash after it", "C:\\App\\\xFE\x5C",
         kCodePage949, true},
        {"950: the last lead byte takes the backslash after it", "C:\\App\\\xFE\x5C",
         kCodePage950, true},
        {"single-byte: every 0x5C at the end is a backslash", "C:\\App\\" + kKinou932,
         kSingleByteText, false},
        {"UTF-8: a byte that begins no sequence does not take the backslash", "C:\\\xC3\\",
         kUtf8Text, false},
        {"UTF-8: a folder without a backslash", "C:\\\xE6\xA9\x9F\xE8\x83\xBD", kUtf8Text, true},
    };
    for (const DirectoryCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WorkingDirectoryOf(row.current, row.encoding),
                  row.appended ? row.current + "\\" : row.current);
    }
}

struct CutCase {
    std::string name;
    std::size_t leading;  // 'a's before the tail
    std::string tail;
    std::size_t keptOfTail;  // bytes of the tail within the first 255 characters
    TextEncoding encoding = kCodePage932;
};

TEST(DoubleByteTextTest, CutKeepsTheFirst255CharactersWhole) {
    const std::vector<CutCase> rows = {
        {"a two-byte character as the 255th is kept whole", 254, kKinou932, 2},
        {"a two-byte character as the 256th is left out whole", 255, kKinou932, 0},
        {"a run of two-byte characters", 0, Repeated(kKinou932, 150), 510},
        {"a one-byte katakana counts one", 253, "\xB1\xB2\xB3", 2},
        {"a lead byte that ends the text counts one", 254, "\x81", 1},
        {"a lead byte takes the byte after it, whatever it is", 254, "\x81" "ab", 2},
        {"the last lead byte of the first range begins a two-byte character", 254, "\x9F\x5C", 2},
        {"the last lead byte of the second range begins a two-byte character", 254, "\xFC\x5C",
         2},
        {"936: the last lead byte begins a two-byte character", 254, "\xFE\x5C", 2,
         kCodePage936},
        {"949: the last lead byte begins a two-byte character", 254, "\xFE\x5C", 2,
         kCodePage949},
        {"950: the last lead byte begins a two-byte character", 254, "\xFE\x5C", 2,
         kCodePage950},
    };
    for (const CutCase& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = std::string(row.leading, 'a') + row.tail;
        EXPECT_EQ(CutToShortText(text, row.encoding), text.substr(0, row.leading + row.keptOfTail));
    }
    // The same bytes in a single-byte code page are 255 bytes.
    const std::string run = Repeated(kKinou932, 150);
    EXPECT_EQ(CutToShortText(run, kSingleByteText), run.substr(0, 255));
}

TEST(DoubleByteTextTest, EachCutCountsCharactersOfTheCodePage) {
    const std::string value = Repeated(kMakoto936, 250) + "qrVan" + Repeated(kMakoto936, 10);
    const std::string block = EnvironmentBlock({"USERDOMAIN=" + value});
    EXPECT_EQ(FindEnvironmentValue(block, "USERDOMAIN", kCodePage936),
              Repeated(kMakoto936, 250) + "qrVan");

    const std::string moduleName = "C:\\" + Repeated(kKinou932, 200) + ".exe";
    EXPECT_EQ(ParameterOf(MakeParameterTable(moduleName, "prog", kCodePage932), 0),
              "C:\\" + Repeated(kKinou932, 126));

    ScriptedMachine missing;
    missing.encoding = kCodePage932;
    missing.currentDirectory = "C:\\" + Repeated(kKinou932, 120);  // 243 characters
    RecordingHost shown(missing);
    RunLaunchSequence(shown.Operations());
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].text, missing.currentDirectory + "\\ImpTrusk.hr");
}

// A folder 機能 whose parent holds files named 機能ImpTrusk.hrb and 機能KXMain.exe: read
// by bytes, the folder would seem to end in a backslash, and the launcher would look in,
// and start from, the parent.
TEST(DoubleByteTextTest, FolderEndingInTheSecondByte0x5CKeepsTheLauncherInIt) {
    const std::string folder = "C:\\App\\" + kKinou932;
    ScriptedMachine machine;
    machine.encoding = kCodePage932;
    machine.currentDirectory = folder;
    machine.regularFiles = {folder + "ImpTrusk.hrb", folder + "KXMain.exe",
                            folder + "\\ImpTrusk.hrb", folder + "\\KXMain.exe"};
    RecordingHost host(machine);
    RunLaunchSequence(host.Operations());
    EXPECT_THAT(host.boxes, IsEmpty());
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0].path, folder + "\\KXMain.exe");
    EXPECT_EQ(host.calls[1], "RegularFileExists " + folder + "\\ImpTrusk.hrb");
}

}  // namespace
