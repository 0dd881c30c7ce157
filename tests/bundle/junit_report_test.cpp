// The bundle's JUnit file from GoogleTest's reports: each suite one <testsuite> in the
// order they ran, its test cases as GoogleTest wrote them, and the suite's exit code
// deciding where the report does not say: what a CI reads must agree with the closing
// line of run-tests.cmd. The expected documents are written out whole.

#include "tests/bundle/junit_report.h"

#include <gtest/gtest.h>

namespace {

// A GoogleTest report of two tests, as GoogleTest 1.12 writes one (trimmed of the
// attributes nothing here reads).
const std::string kPassedAndSkipped =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<testsuites tests=\"2\" failures=\"0\" name=\"AllTests\">\n"
    "  <testsuite name=\"A\" tests=\"2\">\n"
    "    <testcase name=\"Runs\" status=\"run\" result=\"completed\" classname=\"A\" />\n"
    "    <testcase name=\"Skips\" status=\"run\" result=\"skipped\" classname=\"A\">\n"
    "      <skipped message=\"x.cpp:3\n&lt;why&gt;\"><![CDATA[x.cpp:3\n<why>]]></skipped>\n"
    "    </testcase>\n"
    "  </testsuite>\n"
    "</testsuites>\n";

const std::string kOneFailed =
    "<testsuites>\n"
    "  <testsuite name=\"B\" tests=\"1\">\n"
    "    <testcase name=\"Fails\" status=\"run\" result=\"completed\" classname=\"B\">\n"
    "      <failure message=\"x.cpp:9\nExpected: \xA0\" type=\"\"><![CDATA[x.cpp:9]]></failure>\n"
    "    </testcase>\n"
    "    <testcase name=\"Disabled\" status=\"notrun\" result=\"suppressed\" classname=\"B\" />\n"
    "  </testsuite>\n"
    "</testsuites>\n";

TEST(JunitReportTest, EachSuiteHoldsItsTestCasesAndCountsThem) {
    const std::string report = JunitReport({
        {"unit", 0, "ignored\n", kPassedAndSkipped},
        {"launch", 1, "B.Fails failed\n", kOneFailed},
    });
    EXPECT_EQ(report,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites name=\"run-tests\" tests=\"3\" failures=\"1\" errors=\"0\" "
              "skipped=\"1\">\n"
              "  <testsuite name=\"unit\" tests=\"2\" failures=\"0\" errors=\"0\" skipped=\"1\">\n"
              "    <testcase name=\"Runs\" status=\"run\" result=\"completed\" classname=\"A\" />\n"
              "    <testcase name=\"Skips\" status=\"run\" result=\"skipped\" classname=\"A\">\n"
              "      <skipped message=\"x.cpp:3\n&lt;why&gt;\"><![CDATA[x.cpp:3\n<why>]]>"
              "</skipped>\n"
              "    </testcase>\n"
              "  </testsuite>\n"
              "  <testsuite name=\"launch\" tests=\"1\" failures=\"1\" errors=\"0\" skipped=\"0\">\n"
              "    <testcase name=\"Fails\" status=\"run\" result=\"completed\" classname=\"B\">\n"
              "      <failure message=\"x.cpp:9\nExpected: \xEF\xBF\xBD\" type=\"\">"
              "<![CDATA[x.cpp:9]]></failure>\n"
              "    </testcase>\n"
              "    <system-out>B.Fails failed\n</system-out>\n"
              "  </testsuite>\n"
              "</testsuites>\n");
}

// Where the report is missing or says less than the exit code: a suite skipped before any
// test ran, one that failed with every test passed (it crashed at its end), one that ran
// nothing, and one that passed without a report.
TEST(JunitReportTest, TheExitCodeDecidesWhereTheReportDoesNotSay) {
    const std::string passed = "<testsuites><testsuite name=\"C\">"
                               "<testcase name=\"Runs\" status=\"run\" classname=\"C\" />"
                               "</testsuite></testsuites>";
    const std::string report = JunitReport({
        {"e2e", 77, "skipped: no desktop & no <display>\r\n", ""},
        {"crash", 3, "crashed \x01here\n", passed},
        {"empty", 1, "", ""},
        {"quiet", 0, "", ""},
    });
    EXPECT_EQ(report,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites name=\"run-tests\" tests=\"5\" failures=\"2\" errors=\"0\" "
              "skipped=\"1\">\n"
              "  <testsuite name=\"e2e\" tests=\"1\" failures=\"0\" errors=\"0\" skipped=\"1\">\n"
              "    <testcase name=\"e2e\" classname=\"e2e\" time=\"0\"><skipped message=\"no "
              "desktop &amp; no &lt;display&gt;\"/></testcase>\n"
              "  </testsuite>\n"
              "  <testsuite name=\"crash\" tests=\"2\" failures=\"1\" errors=\"0\" skipped=\"0\">\n"
              "    <testcase name=\"Runs\" status=\"run\" classname=\"C\" />\n"
              "    <testcase name=\"crash\" classname=\"crash\" time=\"0\"><failure message=\""
              "crash ended with exit code 3, and no test failed\" type=\"\"/></testcase>\n"
              "    <system-out>crashed \\u0001here\n</system-out>\n"
              "  </testsuite>\n"
              "  <testsuite name=\"empty\" tests=\"1\" failures=\"1\" errors=\"0\" skipped=\"0\">\n"
              "    <testcase name=\"empty\" classname=\"empty\" time=\"0\"><failure message=\""
              "empty ended with exit code 1, and no test reported a result\" type=\"\"/>"
              "</testcase>\n"
              "    <system-out></system-out>\n"
              "  </testsuite>\n"
              "  <testsuite name=\"quiet\" tests=\"1\" failures=\"0\" errors=\"0\" skipped=\"0\">\n"
              "    <testcase name=\"quiet\" classname=\"quiet\" time=\"0\"></testcase>\n"
              "  </testsuite>\n"
              "</testsuites>\n");
}

// Text that is not UTF-8, or holds what XML 1.0 has no place for, still makes a document
// an XML reader takes: bytes that are not UTF-8 become U+FFFD; a character XML does not
// allow, raw or as GoogleTest's character reference, stays visible as "\uXXXX"; UTF-8 of
// every length and every character XML allows stay as they are.
TEST(JunitReportTest, TextBecomesValidXml) {
    struct Row {
        std::string text;
        std::string escaped;
    };
    const Row rows[] = {
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&apos;f"},
        {"\xC5\x82 \xE6\x97\xA5 \xF0\x9F\x98\x80", "\xC5\x82 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
        {"tab\tline\r\n", "tab\tline\r\n"},
        {"\xA0", "\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // an overlong "/"
        {"\xE6\x97", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // cut off
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {std::string("\x00\x1B\x7F", 3), "\\u0000\\u001B\x7F"},
        {"\xED\xA0\x80|\xED\xBF\xBF", "\\uD800|\\uDFFF"},  // lone surrogates
        {"\xEF\xBF\xBE\xEF\xBF\xBF", "\\uFFFE\\uFFFF"},
        {"\xEF\xBF\xBD\xEE\x80\x80\xF0\x9F\xBF\xBE", "\xEF\xBF\xBD\xEE\x80\x80\xF0\x9F\xBF\xBE"},
        {"\\uFFFE", "\\uFFFE"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(XmlEscaped(row.text), row.escaped) << row.text;
    }
    const std::string report = JunitReport(
        {{"s", 1, "",
          "<testcase name=\"T\" classname=\"S\"><failure message=\"a&#x1B;b&#x0A;c&#xFFFE;"
          "d&#65535;e&#xD800;f&#38;\xEF\xBF\xBE\" type=\"\"><![CDATA[&#x1B;\x1B\xEF\xBF\xBF]]>"
          "</failure></testcase>"}});
    EXPECT_NE(report.find("message=\"a\\u001Bb&#x0A;c\\uFFFEd\\uFFFFe\\uD800f&#38;\\uFFFE\""),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("<![CDATA[&#x1B;\\u001B\\uFFFF]]>"), std::string::npos) << report;
}

// GoogleTest's report is markup around text it does not escape inside CDATA sections: a
// failure that quotes the report's own markup stays that failure's text, and the test
// cases after it are still found, each with its own outcome.
TEST(JunitReportTest, MarkupQuotedInAMessageStaysText) {
    const std::string quoted =
        "<testsuites><testsuite name=\"D\">"
        "<testcase name=\"Quotes\" status=\"run\" classname=\"D\">"
        "<failure message=\"x\" type=\"\"><![CDATA[got </testcase><testcase name=\"Fake\" "
        "status=\"run\"><skipped message=\"\"/>]]>]]&gt;<![CDATA[ ]]></failure></testcase>"
        "<testcase name=\"Skips\" status=\"run\" classname=\"D\">"
        "<skipped message=\"y\"><![CDATA[a <failure type=\"\"/> b]]></skipped></testcase>"
        "</testsuite></testsuites>";
    const std::string report = JunitReport({{"quoting", 1, "out\n", quoted}});
    EXPECT_EQ(report,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites name=\"run-tests\" tests=\"2\" failures=\"1\" errors=\"0\" "
              "skipped=\"1\">\n"
              "  <testsuite name=\"quoting\" tests=\"2\" failures=\"1\" errors=\"0\" "
              "skipped=\"1\">\n"
              "    <testcase name=\"Quotes\" status=\"run\" classname=\"D\">"
              "<failure message=\"x\" type=\"\"><![CDATA[got </testcase><testcase name=\"Fake\" "
              "status=\"run\"><skipped message=\"\"/>]]>]]&gt;<![CDATA[ ]]></failure>"
              "</testcase>\n"
              "    <testcase name=\"Skips\" status=\"run\" classname=\"D\">"
              "<skipped message=\"y\"><![CDATA[a <failure type=\"\"/> b]]></skipped>"
              "</testcase>\n"
              "    <system-out>out\n</system-out>\n"
              "  </testsuite>\n"
              "</testsuites>\n");
}

}  // namespace
