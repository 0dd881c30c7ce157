// Which manifests ask for the UTF-8 code page: the launcher's own, as its build writes it,
// and the forms XML allows for the same setting; not a comment, not another value.

#include "tools/launcher-trace/manifest_code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ManifestCase {
    std::string name;
    std::string manifest;
    bool utf8;
};

TEST(ManifestCodePageTest, AsksForUtf8OnlyWhereTheSettingSaysSo) {
    const std::string head = R"(<application xmlns="urn:schemas-microsoft-com:asm.v3"><windowsSettings>)";
    const std::string tail = "</windowsSettings></application></assembly>";
    const std::string ns = R"( xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings")";
    const std::vector<ManifestCase> rows = {
        {"the launcher's", head + "      <!-- Every ANSI call speaks UTF-8 -->\n      <activeCodePage" + ns +
                               ">UTF-8</activeCodePage>\n" + tail, true},
        {"in lower case, with blanks", head + "<activeCodePage" + ns + "> utf-8\r\n</activeCodePage>" + tail, true},
        {"with a namespace prefix", head + "<ws2019:activeCodePage>UTF-8</ws2019:activeCodePage>" + tail, true},
        {"none", head + tail, false},
        {"the launcher's build without it", head + "      <longPathAware>true</longPathAware>\n" + tail, false},
        {"only in a comment", head + "<!-- <activeCodePage" + ns + ">UTF-8</activeCodePage> -->" + tail, false},
        {"Legacy", head + "<activeCodePage" + ns + ">Legacy</activeCodePage>" + tail, false},
        {"a locale", head + "<activeCodePage" + ns + ">en-US</activeCodePage>" + tail, false},
        {"an element of a longer name", head + "<activeCodePageX>UTF-8</activeCodePageX>" + tail, false},
        {"empty", head + "<activeCodePage" + ns + "/>" + tail, false},
        {"cut off", head + "<activeCodePage" + ns + ">UTF-8", false},
        {"no manifest", "", false},
    };
    for (const ManifestCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ManifestAsksForUtf8(row.manifest), row.utf8);
    }
}

}  // namespace
