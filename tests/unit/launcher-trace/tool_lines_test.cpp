// The lines launcher-trace prints, and the UTF-8 and UTF-16 they are written in.

#include "tools/launcher-trace/tool_lines.h"
#include "tools/launcher-trace/utf16_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/code_page_lead_bytes.h"

namespace {

TEST(ToolLinesTest, PutsTheMillisecondsBeforeEachLine) {
    EXPECT_EQ(TimedLine(0, "launcher: marker found: C:\\App\\ImpTrusk.hrb"),
              "     0 ms  launcher: marker found: C:\\App\\ImpTrusk.hrb");
    EXPECT_EQ(TimedLine(123456, "x"), "123456 ms  x");
    EXPECT_EQ(TimedLine(12345678, "x"), "12345678 ms  x");
}

TEST(ToolLinesTest, ClosingLineGivesLargeCodesInHexadecimalToo) {
    EXPECT_EQ(ClosingLine(0, 74), "launcher-trace: the launcher ended with exit code 0 after 74 ms");
    EXPECT_EQ(ClosingLine(217, 1500),
              "launcher-trace: the launcher ended with exit code 217 after 1500 ms");
    EXPECT_EQ(ClosingLine(0xFFFF, 1), "launcher-trace: the launcher ended with exit code 65535 after 1 ms");
    EXPECT_EQ(ClosingLine(0x10000, 1),
              "launcher-trace: the launcher ended with exit code 65536 (0x00010000) after 1 ms");
    EXPECT_EQ(ClosingLine(0xC0000005u, 9),
              "launcher-trace: the launcher ended with exit code 3221225477 (0xC0000005) after 9 ms");
}

struct ShownCase {
    std::string name;
    std::string bytes;
    std::string shown;
};

TEST(ToolLinesTest, ShowsEachDebugStringAsOneLineOfValidUtf8) {
    const std::string cut(kDebugOutputStringLimit, 'x');
    const std::vector<ShownCase> rows = {
        {"the line feed at the end goes", "launcher: chosen: C:\\App\\KXMain.exe\n",
         "launcher: chosen: C:\\App\\KXMain.exe"},
        {"only one of them", "a\n\n", "a\\x0A"},
        {"none at the end", "a", "a"},
        {"UTF-8 stays as it is", "launcher: working directory: C:\\\xC5\x81\xC3\xB3" "d\xC5\xBA \xCE\xA9\\\n",
         "launcher: working directory: C:\\\xC5\x81\xC3\xB3" "d\xC5\xBA \xCE\xA9\\"},
        {"four bytes", "\xF0\x9F\x98\x80\n", "\xF0\x9F\x98\x80"},
        {"control bytes are escaped", "a\rb\tc\x7F\x01", "a\\x0Db\\x09c\\x7F\\x01"},
        {"bytes of no UTF-8 are escaped, the rest stays",
         "C:\\Ba\xE4r \xC3\xA4 \x80 \xC3", "C:\\Ba\\xE4r \xC3\xA4 \\x80 \\xC3"},
        {"overlong and surrogate forms are no UTF-8", "\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80",
         "\\xC0\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80"},
        {"a string that fills the buffer without its line feed was cut", cut,
         cut + " [launcher-trace: cut here, the debug output buffer holds 4091 bytes of a line]"},
        {"one that fills it with its line feed was not", cut.substr(1) + "\n", cut.substr(1)},
    };
    for (const ShownCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DebugStringShown(row.bytes), row.shown);
    }
}

// A few characters of a code page as Windows reads them, written out: the bytes of each,
// and its UTF-8. Every other byte sequence is no character of it.
bool ReadFromTable(std::string_view character, const void* context, std::string& utf8) {
    const auto& table = *static_cast<const std::map<std::string, std::string>*>(context);
    const auto found = table.find(std::string(character));
    if (found == table.end()) {
        return false;
    }
    utf8 = found->second;
    return true;
}

TEST(ToolLinesTest, ShowsEachCharacterOfTheLaunchersCodePage) {
    // Code page 1252: ü 0xFC, ß 0xDF; 0x81 is no character of it.
    const std::map<std::string, std::string> western = {
        {"M", "M"}, {"l", "l"}, {"e", "e"}, {"r", "r"}, {"S", "S"}, {"t", "t"}, {"a", "a"},
        {" ", " "}, {"\xFC", "\xC3\xBC"}, {"\xDF", "\xC3\x9F"}};
    const LauncherCodePage cp1252{kSingleByteText, ReadFromTable, &western};
    EXPECT_EQ(DebugStringShown("M\xFCller Stra\xDF" "e\n", cp1252), "M\xC3\xBCller Stra\xC3\x9F" "e");
    EXPECT_EQ(DebugStringShown("a\x81\ta", cp1252), "a\\x81\\x09a");

    // Code page 932: あ 0x82 0xA0, 製 0x90 0xBB, the one-byte katakana ｱ 0xB1, and 能
    // 0x94 0x5C, whose second byte is that of the backslash.
    const std::map<std::string, std::string> japanese = {
        {"\x82\xA0", "\xE3\x81\x82"}, {"\x90\xBB", "\xE8\xA3\xBD"}, {"\xB1", "\xEF\xBD\xB1"},
        {"\x94\x5C", "\xE8\x83\xBD"}, {"\\", "\\"}, {"a", "a"}, {" ", " "}};
    const LauncherCodePage cp932{kCodePage932, ReadFromTable, &japanese};
    const std::vector<ShownCase> rows = {
        {"two-byte and one-byte characters", "\x82\xA0\x90\xBB\xB1\n", "\xE3\x81\x82\xE8\xA3\xBD\xEF\xBD\xB1"},
        {"a second byte like a backslash", "\x94\x5C\\a", "\xE8\x83\xBD\\a"},
        {"a pair that is no character: each byte shown", "\x82 a", "\\x82 a"},
        {"a lead byte before a control byte", "\x82\x09", "\\x82\\x09"},
        {"a lead byte at the end", "a\x82", "a\\x82"},
    };
    for (const ShownCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DebugStringShown(row.bytes, cp932), row.shown);
    }
}

struct TextCase {
    std::string name;
    std::u16string wide;
    std::string utf8;
};

TEST(Utf16TextTest, ConvertsEveryValidTextExactlyBothWays) {
    const std::vector<TextCase> rows = {
        {"empty", u"", ""},
        {"ASCII", u"C:\\App\\ 4711", "C:\\App\\ 4711"},
        {"two bytes", u"\u0141\u00f3d\u017a", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
        {"three bytes", u"\u65e5\u672c \uff02", "\xE6\x97\xA5\xE6\x9C\xAC \xEF\xBC\x82"},
        {"a surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"the highest", u"\U0010FFFF\uFFFF", "\xF4\x8F\xBF\xBF\xEF\xBF\xBF"},
        {"a zero", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const TextCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8Of(row.wide), row.utf8);
        EXPECT_EQ(Utf16Of(row.utf8), row.wide);
    }
}

TEST(Utf16TextTest, ShowsALoneSurrogateAndMarksWhatIsNoUtf8) {
    EXPECT_EQ(Utf8Of(u"a\xD800" "b"), "a\\uD800b");
    EXPECT_EQ(Utf8Of(u"\xDC00\xD83D"), "\\uDC00\\uD83D");
    EXPECT_EQ(Utf16Of("a\x80\xC3"), u"a\xFFFD\xFFFD");
    EXPECT_EQ(Utf16Of("\xE0\x80\x80"), u"\xFFFD\xFFFD\xFFFD");
}

}  // namespace
