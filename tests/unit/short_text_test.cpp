// The cut to a short text counts characters: bytes in a single-byte code page, whole
// UTF-8 sequences in UTF-8, where a byte that begins no well-formed sequence counts one.
// And each of the three places that cut (the first message, an environment value, the
// module name) cuts by the encoding the host tells.

#include "rules/short_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/launch_sequence.h"
#include "rules/environment_value.h"
#include "rules/parameter_table.h"
#include "tests/support/recording_host.h"

namespace {

// `count` times "ł": two bytes, one character each in UTF-8.
std::string SmallLRun(int count) {
    std::string run;
    for (int i = 0; i < count; ++i) {
        run += "\xC5\x82";
    }
    return run;
}

struct CutCase {
    std::string name;
    std::size_t leading;  // 'a's before the tail
    std::string tail;
    std::size_t keptOfTail;  // bytes of the tail within the first 255 characters
};

std::vector<CutCase> Utf8CutCases() {
    return {
        {"a one-byte character as the 255th", 254, "bc", 1},
        {"a two-byte character as the 255th", 254, "\xC3\xA9x", 2},
        {"a three-byte character as the 255th", 254, "\xE2\x82\xACx", 3},
        {"a four-byte character as the 255th", 254, "\xF0\x9F\x93\xA6x", 4},
        {"a two-byte character as the 256th is left out whole", 255, "\xC3\xA9", 0},
        {"a four-byte character as the 256th is left out whole", 255, "\xF0\x9F\x93\xA6", 0},
        {"a run of two-byte characters", 0, SmallLRun(300), 510},
        {"the smallest and largest three- and four-byte characters", 251,
         "\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBFx", 14},
        {"the last character before the surrogates", 254, "\xED\x9F\xBFx", 3},
        {"a lone continuation byte counts one", 254, "\x80x", 1},
        {"a lead byte without its continuation counts one", 253, "\xC3xy", 2},
        {"a sequence cut short by the end counts one a byte", 253, "\xF0\x9F\x93", 2},
        {"an overlong two-byte form counts one a byte", 254, "\xC0\xAF", 1},
        {"an overlong three-byte form counts one a byte", 253, "\xE0\x80\x80", 2},
        {"an overlong four-byte form counts one a byte", 253, "\xF0\x80\x80\x80", 2},
        {"a surrogate counts one a byte", 253, "\xED\xA0\x80", 2},
        {"a value above U+10FFFF counts one a byte", 253, "\xF4\x90\x80\x80", 2},
        {"bytes that begin nothing count one each", 250, "\xF5\xF8\xFC\xFE\xFFx", 5},
        {"invalid bytes before a valid character", 252, "\x80\x80\xE2\x82\xACx", 5},
    };
}

TEST(ShortTextTest, Utf8CutKeepsTheFirst255Characters) {
    for (const CutCase& row : Utf8CutCases()) {
        SCOPED_TRACE(row.name);
        const std::string text = std::string(row.leading, 'a') + row.tail;
        EXPECT_EQ(CutToShortText(text, kUtf8Text), text.substr(0, row.leading + row.keptOfTail));
    }
}

TEST(ShortTextTest, SingleByteCutKeepsTheFirst255Bytes) {
    const std::string text = SmallLRun(200);  // 400 characters in a single-byte code page
    EXPECT_EQ(CutToShortText(text, kSingleByteText), text.substr(0, 255));
    EXPECT_EQ(CutToShortText("short", kSingleByteText), "short");
    EXPECT_EQ(CutToShortText(std::string(255, 'x'), kUtf8Text), std::string(255, 'x'));
    EXPECT_EQ(CutToShortText("", kUtf8Text), "");
}

TEST(ShortTextTest, EachCutFollowsTheHostsEncoding) {
    const std::string value = SmallLRun(250) + "qrVan" + SmallLRun(10);
    const std::string block = EnvironmentBlock({"USERDOMAIN=" + value});
    EXPECT_EQ(FindEnvironmentValue(block, "USERDOMAIN", kUtf8Text), SmallLRun(250) + "qrVan");
    EXPECT_EQ(FindEnvironmentValue(block, "USERDOMAIN", kSingleByteText), value.substr(0, 255));

    const std::string moduleName = "C:\\" + SmallLRun(300) + ".exe";
    EXPECT_EQ(ParameterOf(MakeParameterTable(moduleName, "prog", kUtf8Text), 0),
              "C:\\" + SmallLRun(252));
    EXPECT_EQ(ParameterOf(MakeParameterTable(moduleName, "prog", kSingleByteText), 0),
              moduleName.substr(0, 255));
}

TEST(ShortTextTest, FirstMessageAndDomainCountCharactersInUtf8) {
    // 3 + 240 characters of directory, 483 bytes: the message has 273 characters.
    ScriptedMachine missing;
    missing.encoding = kUtf8Text;
    missing.currentDirectory = "C:\\" + SmallLRun(240);
    RecordingHost shown(missing);
    RunLaunchSequence(shown.Operations());
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].text, missing.currentDirectory + "\\ImpTrusk.hr");

    // "qrVan" ends at character 255 of the value, at byte 505: the developer domain.
    ScriptedMachine domain;
    domain.encoding = kUtf8Text;
    domain.currentDirectory = "C:\\App";
    domain.regularFiles = {"C:\\App\\ImpTrusk.hrb", "C:\\App\\KXMainD.exe"};
    domain.environmentBlock = EnvironmentBlock({"USERDOMAIN=" + SmallLRun(250) + "qrVan"});
    RecordingHost started(domain);
    RunLaunchSequence(started.Operations());
    ASSERT_EQ(started.starts.size(), 1u);
    EXPECT_EQ(started.starts[0].path, "C:\\App\\KXMainD.exe");
}

}  // namespace
