// The trace as the launcher wrote it, in its own ANSI code page: the launcher built
// without the UTF-8 setting, the stand-in for a Windows that does not honour it (7, 8.1,
// 10 before 1903), writes its folder's name in the system's ANSI code page, which the
// tool shows exactly, as the shipped launcher's UTF-8 is shown. In code page 1252 (Wine's
// default) and in 932, Japanese, where the suite runs apart in a locale of its own
// (tests/e2e/in-own-locale.sh): there the folder 縺あ製品 is 0xE3 0x81 0x82 0xA0 ...,
// whose first three bytes read as UTF-8 would be another character, あ, shown silently.
// Redirected to a file the tool writes UTF-8; to a console, UTF-16, read back from its
// screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/e2e/launcher_trace/trace_tool_path.h"
#include "tests/e2e/launcher_trace/trace_tool_run.h"

namespace {

// The system's ANSI code page, the one a program without the UTF-8 setting runs in.
unsigned SystemAnsiCodePage() {
    DWORD codePage = 0;
    GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                   reinterpret_cast<wchar_t*>(&codePage), sizeof(codePage) / sizeof(wchar_t));
    return codePage;
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

struct CodePageCase {
    std::string folder;  // UTF-8; every character of it is one of the code page's
    bool withoutUtf8;    // the launcher built without the setting, else the shipped one
};

TEST(LauncherCodePageTest, ShowsTheTraceInTheLaunchersCodePage) {
    ASSERT_FALSE(Programs().launcherWithoutUtf8.empty())
        << "the suite was started without --launcher-without-utf8";
    const unsigned codePage = SystemAnsiCodePage();
    std::vector<CodePageCase> rows;
    if (codePage == 1252) {
        rows = {{"M\xC3\xBCller", true}, {"Stra\xC3\x9F" "e", true}, {"M\xC3\xBCller", false}};
    } else if (codePage == 932) {
        rows = {{"\xE7\xB8\xBA\xE3\x81\x82\xE8\xA3\xBD\xE5\x93\x81", true},  // 縺あ製品
                {"\xE7\xB8\xBA\xE3\x81\x82\xE8\xA3\xBD\xE5\x93\x81", false}};
    } else {
        GTEST_SKIP() << "the rows are for code pages 1252 and 932; this Windows runs " << codePage;
    }
    for (const CodePageCase& row : rows) {
        const std::string launcher = row.withoutUtf8 ? Programs().launcherWithoutUtf8 : Programs().launcher;
        SCOPED_TRACE("code page " + std::to_string(codePage) + ", the folder " + row.folder + ", " +
                     (row.withoutUtf8 ? "the launcher without the UTF-8 setting" : "the shipped launcher"));
        const CaseDirectory place("trace-code-page");
        const std::string product = place.path + "\\" + row.folder;
        Fill(place.path, {Directory(row.folder)});
        Fill(product, {Marker(), Probe("KXMain.exe")});
        std::vector<std::string> environment = NeutralEnvironment(true);
        environment.push_back("PROBE_RECORD=" + place.recordPath);
        const TraceToolRun tool = RunTraceTool(
            {TraceToolPath(), Quoted(TraceToolPath()) + " --launcher " + Quoted(launcher), product,
             environment});
        EXPECT_EQ(tool.exitCode, 0u) << tool.output;
        EXPECT_EQ(TextsBeginningWith(tool.output, "launcher: working directory: "),
                  std::vector<std::string>{"launcher: working directory: " + product + "\\"})
            << tool.output;
        EXPECT_EQ(TextsBeginningWith(tool.output, "launcher: chosen: "),
                  std::vector<std::string>{"launcher: chosen: " + product + "\\KXMain.exe"})
            << tool.output;

        // The line, and the blanks after it to its row's end. The target keeps the tool
        // running while its console is read.
        const std::string line = "  launcher: working directory: " + product + "\\ ";
        std::vector<std::string> sleeping = environment;
        sleeping.push_back("PROBE_SLEEP_MS=3000");
        const std::string screen = ConsoleTextOfTraceTool(
            {TraceToolPath(), Quoted(TraceToolPath()) + " --launcher " + Quoted(launcher), product,
             sleeping},
            "launcher: command line (");
        EXPECT_NE(screen.find(line), std::string::npos)
            << "the console's screen lacks " << line << "it shows:\n" << screen;
    }
}

}  // namespace
