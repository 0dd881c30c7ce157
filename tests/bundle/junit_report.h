#pragma once
// The Windows test bundle's results as one JUnit XML file, for a CI to read: one
// <testsuite> per suite of run-tests.cmd, in the order they ran, holding the <testcase>
// elements of that suite's GoogleTest XML report as GoogleTest wrote them (failures and
// skips with their messages). The suite's exit code has the last word, as it has for
// run-tests.cmd's closing line: a suite that failed without a failed test (it crashed,
// ran nothing, or wrote no report) gets a failed test case of its own that says so and
// holds its output; a suite skipped before any test ran, one skipped test case with its
// reason. No Windows header here.

#include <string>
#include <vector>

// How each suite ends, as run-tests.cmd counts it.
constexpr int kSuitePassed = 0;
constexpr int kSuiteSkippedCode = 77;

struct SuiteResult {
    std::string name;       // the suite's name in run-tests.cmd
    int exitCode = 0;       // 0 passed, 77 skipped, anything else failed
    std::string output;     // what the program printed
    std::string gtestXml;   // its --gtest_output=xml report; empty when it wrote none
};

// The whole JUnit file, in UTF-8 and well-formed whatever the suites wrote: in `output`
// and in the reports' test cases alike, every byte that is not UTF-8 becomes U+FFFD, and
// every character XML 1.0 has no place for (control characters but tab and line ends,
// surrogates, U+FFFE, U+FFFF), raw or as a character reference, its visible form
// "\uXXXX". A report is read with regard to its CDATA sections: a message that quotes
// markup ("</testcase>") stays text.
std::string JunitReport(const std::vector<SuiteResult>& suites);

// `text` fit for an XML attribute or element: the five special characters escaped, each
// character XML 1.0 has no place for as "\uXXXX", and every byte that is not UTF-8 as
// U+FFFD.
std::string XmlEscaped(const std::string& text);
