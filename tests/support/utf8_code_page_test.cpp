// Which builds the UTF-8 code page tests are skipped on: every build before Windows 10
// version 1903 (build 18362), and none from it on.

#include "tests/support/utf8_code_page.h"

#include <gtest/gtest.h>

namespace {

struct BuildCase {
    const char* windows;
    unsigned long build;
    bool honoursTheSetting;
};

// Build numbers as Windows reports them for each release.
constexpr BuildCase kBuilds[] = {
    {"Windows 7 SP1", 7601, false},
    {"Windows 8.1", 9600, false},
    {"Windows 10 1607, Server 2016", 14393, false},
    {"Windows 10 1809, LTSC 2019, Server 2019", 17763, false},
    {"one build before 1903", 18361, false},
    {"Windows 10 1903", 18362, true},
    {"Windows 10 22H2", 19045, true},
    {"Windows Server 2022", 20348, true},
    {"Windows 11 24H2, Server 2025", 26100, true},
};

TEST(Utf8CodePageTest, SkippedOnEveryBuildBefore1903AndOnNoneFromIt) {
    for (const BuildCase& row : kBuilds) {
        SCOPED_TRACE(row.windows);
        const std::string why = WhyBuildIgnoresUtf8CodePage(row.build);
        EXPECT_EQ(why.empty(), row.honoursTheSetting) << why;
    }
}

TEST(Utf8CodePageTest, TheReasonNamesTheBuildAndTheSetting) {
    const std::string why = WhyBuildIgnoresUtf8CodePage(17763);
    EXPECT_NE(why.find("build 17763"), std::string::npos) << why;
    EXPECT_NE(why.find("activeCodePage"), std::string::npos) << why;
    EXPECT_NE(why.find("1903"), std::string::npos) << why;
}

}  // namespace
