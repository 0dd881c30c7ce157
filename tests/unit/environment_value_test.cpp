// Environment lookup over raw blocks: matching, first-match, cutting and block walking.

#include "rules/environment_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_host.h"

namespace {

// Looks up values in hand-built environment blocks, runs of zero-ended entries closed by an empty
// one. Table rows carry the entries, the wanted name and the answer; one test turns each row into
// a block and asks for its value. The other tests write the raw bytes themselves, because they are
// about where a walk through a block ends, how long a block is, and which bytes change when
// upper-cased.
struct LookupCase {
    std::string name;  // what the row shows
    std::vector<std::string> entries;
    std::string wanted;
    std::string expected;
};

std::vector<LookupCase> LookupCases() {
    // The lengths sit on either side of the cut: "=" is looked for in the first 255 bytes of an
    // entry. After 254 name bytes it is byte 255 and still found; after 255 it is byte 256, so the
    // entry counts as having no name. The value is cut on its own, so 254 name bytes can still be
    // followed by 255 value bytes.
    const std::string name254(254, 'N');
    const std::string name255(255, 'N');
    const std::string name300(300, 'N');
    const std::string value300(300, 'v');
    // An expected "" stands for an absent name as well as for an empty value; the lookup answers
    // both alike.
    return {
        {"upper-cases the wanted name", {"USERDOMAIN=Lab"}, "userdomain", "Lab"},
        {"upper-cases the entry name, value keeps case", {"UserDomain=Lab"}, "USERDOMAIN", "Lab"},
        {"first match wins", {"userdomain=One", "USERDOMAIN=Two"}, "USERDOMAIN", "One"},
        {"only the first = separates", {"A=B=C"}, "A", "B=C"},
        {"a blank in the name counts", {"USERDOMAIN =Lab"}, "USERDOMAIN", ""},
        {"a leading blank of the value stays", {"USERDOMAIN= Lab"}, "USERDOMAIN", " Lab"},
        {"drive entries are skipped", {"=C:=C:\\Data", "USERDOMAIN=Lab"}, "USERDOMAIN", "Lab"},
        {"empty value", {"USERDOMAIN="}, "USERDOMAIN", ""},
        {"empty block", {}, "USERDOMAIN", ""},
        {"absent", {"PATH=C:\\", "TEMP=C:\\T"}, "USERDOMAIN", ""},
        {"a..z only: a-umlaut is no A-umlaut", {"\xC4=upper"}, "\xE4", ""},
        {"bytes above 0x7F compare exactly", {"\xE4=lower"}, "\xE4", "lower"},
        {"prefix of a name is no match", {"USERDOMAINX=Lab", "USER=x"}, "USERDOMAIN", ""},
        {"empty name matches a drive entry", {"=C:=C:\\Data"}, "", "C:=C:\\Data"},
        {"empty name matches an entry without =", {"PATH=x", "noequals"}, "", "noequals"},
        {"wanted name holding = never matches", {"A=B=C"}, "A=B", ""},
        {"name of 254 bytes matches", {name254 + "=v"}, name254, "v"},
        {"name of 255 bytes has an empty name part", {name255 + "=v"}, name255, ""},
        {"name of 300 bytes has an empty name part", {name300 + "=v", "X=y"}, "X", "y"},
        {"entry of 255 bytes without = is its own value", {name300 + "=v"}, "", name300.substr(0, 255)},
        {"value cut to 255 bytes, short name", {"LONG=" + value300}, "long", value300.substr(0, 255)},
        {"value cut to 255 bytes, long name", {name254 + "=" + value300}, name254,
         value300.substr(0, 255)},
        {"entries after a long one are still found", {name300 + "=v", "USERDOMAIN=Lab"},
         "USERDOMAIN", "Lab"},
    };
}

TEST(FindEnvironmentValueTest, AnswersEveryRowOfTheTable) {
    for (const LookupCase& row : LookupCases()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FindEnvironmentValue(EnvironmentBlock(row.entries), row.wanted, kSingleByteText),
                  row.expected);
    }
}

TEST(FindEnvironmentValueTest, StopsAtTheEmptyEntryThatEndsTheBlock) {
    // The explicit length 5 keeps both zeros, which a plain literal would lose. B=2 now lies
    // behind the empty entry that closes the first block, so the walk must not reach it.
    const std::string block = EnvironmentBlock({"A=1"}) + std::string("B=2\0\0", 5);
    EXPECT_EQ(FindEnvironmentValue(block, "B", kSingleByteText), "");
}

TEST(FindEnvironmentValueTest, BytesWithoutClosingZerosEndWithTheData) {
    // Seven bytes end right after the 2, with no zero at all: the size of the data has to end the
    // last entry.
    EXPECT_EQ(FindEnvironmentValue(std::string("A=1\0B=2", 7), "B", kSingleByteText), "2");
    EXPECT_EQ(FindEnvironmentValue(std::string("A=1\0", 4), "A", kSingleByteText), "1");
    EXPECT_EQ(FindEnvironmentValue(std::string(), "A", kSingleByteText), "");
}

TEST(FindEnvironmentValueTest, BlockLengthIncludesTheClosingEmptyEntry) {
    EXPECT_EQ(EnvironmentBlockLength("\0"), 1u);
    // Only a pointer is handed over, so the length comes from walking the entries: 4 bytes for
    // A=1, 6 for BC=22 and 1 for the closing empty entry make 11.
    const std::string block = EnvironmentBlock({"A=1", "BC=22"});
    EXPECT_EQ(EnvironmentBlockLength(block.c_str()), block.size());
}

TEST(FindEnvironmentValueTest, AsciiUpperTouchesOnlyLowercaseLetters) {
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        const char expected = (value >= 'a' && value <= 'z') ? static_cast<char>(value - 32) : byte;
        EXPECT_EQ(AsciiUpper(byte), expected) << "byte " << value;
    }
}

}  // namespace
