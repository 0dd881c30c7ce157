#include "tests/bundle/junit_report.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence that starts at `at`, 0 when none does there. A
// surrogate's three bytes count as a sequence: a Windows name or text can hold a lone
// one, and its code point says more than three replacement characters would.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                                      : lead >= 0xE0 && lead <= 0xEF ? 3
                                      : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const unsigned char second = length > 1 ? byte(at + 1) : 0x80;
    // Overlong forms and code points past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    return length;
}

char32_t CodePointOf(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    if (sequence.size() == 1) {
        return byte(0);
    }
    char32_t value = byte(0) & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        value = (value << 6) | (byte(i) & 0x3F);
    }
    return value;
}

// The characters XML 1.0 allows: tab, the line ends, and everything from U+0020 on but
// the surrogates, U+FFFE and U+FFFF.
bool AllowedInXml(char32_t c) {
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// A character XML has no place for, kept visible: "\uFFFE", as a C or JSON string writes it.
std::string Visible(char32_t c) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (; c != 0 || hex.size() < 4; c >>= 4) {
        hex.insert(hex.begin(), digits[c & 0xF]);
    }
    return "\\u" + hex;
}

// `text` with every byte that is not UTF-8 as U+FFFD, and every character XML 1.0 has no
// place for in its visible form; `escape` also escapes the five special characters.
std::string Xml(std::string_view text, bool escape) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, at);
        if (length == 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        const std::string_view sequence = text.substr(at, length);
        const char32_t c = CodePointOf(sequence);
        if (!AllowedInXml(c)) {
            out += Visible(c);
        } else if (escape && length == 1) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += sequence;
            }
        } else {
            out += sequence;
        }
        at += length;
    }
    return out;
}

constexpr std::string_view kCdataStart = "<![CDATA[";
constexpr std::string_view kCdataEnd = "]]>";

// Where `markup` next stands in `report` at or after `from` outside CDATA sections, whose
// text can hold anything (a failure message that quotes "</testcase>"); npos where it
// does not.
std::size_t FindMarkup(std::string_view report, std::string_view markup, std::size_t from) {
    for (;;) {
        const std::size_t found = report.find(markup, from);
        const std::size_t cdata = report.find(kCdataStart, from);
        if (found == std::string_view::npos || cdata == std::string_view::npos || found < cdata) {
            return found;
        }
        const std::size_t cdataEnd = report.find(kCdataEnd, cdata + kCdataStart.size());
        if (cdataEnd == std::string_view::npos) {
            return std::string_view::npos;
        }
        from = cdataEnd + kCdataEnd.size();
    }
}

// GoogleTest writes a control character in an attribute as a character reference, which
// XML 1.0 does not allow either: outside CDATA, a reference to any character XML has no
// place for becomes that character's visible form.
std::string WithVisibleReferences(std::string text) {
    for (std::size_t at = FindMarkup(text, "&#", 0); at != std::string::npos;
         at = FindMarkup(text, "&#", at + 1)) {
        const bool hex = at + 2 < text.size() && (text[at + 2] == 'x' || text[at + 2] == 'X');
        const std::size_t digits = at + (hex ? 3 : 2);
        const std::size_t end = text.find(';', digits);
        if (end == std::string::npos || end == digits || end - digits > 8 ||
            text.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789", digits) != end) {
            continue;
        }
        const char32_t value = static_cast<char32_t>(
            std::strtoul(text.substr(digits, end - digits).c_str(), nullptr, hex ? 16 : 10));
        if (!AllowedInXml(value)) {
            text.replace(at, end + 1 - at, Visible(value));
        }
    }
    return text;
}

struct TestCase {
    std::string element;  // as GoogleTest wrote it, made valid UTF-8
    bool failed = false;
    bool skipped = false;
};

// The <testcase> elements of a GoogleTest XML report that ran, in order.
std::vector<TestCase> TestCasesOf(std::string_view report) {
    std::vector<TestCase> cases;
    for (std::size_t at = FindMarkup(report, "<testcase ", 0); at != std::string_view::npos;
         at = FindMarkup(report, "<testcase ", at + 1)) {
        const std::size_t tagEnd = report.find('>', at);
        if (tagEnd == std::string_view::npos) {
            break;
        }
        std::size_t end = tagEnd + 1;
        if (report[tagEnd - 1] != '/') {
            const std::size_t close = FindMarkup(report, "</testcase>", tagEnd);
            if (close == std::string_view::npos) {
                break;
            }
            end = close + std::string_view("</testcase>").size();
        }
        const std::string_view element = report.substr(at, end - at);
        if (element.substr(0, tagEnd - at).find(" status=\"notrun\"") != std::string_view::npos) {
            continue;
        }
        TestCase testCase{WithVisibleReferences(Xml(element, false))};
        testCase.failed = FindMarkup(element, "<failure ", 0) != std::string_view::npos;
        testCase.skipped =
            !testCase.failed && FindMarkup(element, "<skipped ", 0) != std::string_view::npos;
        cases.push_back(testCase);
    }
    return cases;
}

// The reason a suite printed on its line "skipped: <why>".
std::string SkipReasonOf(const std::string& output) {
    for (std::size_t at = 0; at < output.size();) {
        std::size_t end = output.find('\n', at);
        if (end == std::string::npos) {
            end = output.size();
        }
        std::string line = output.substr(at, end - at);
        // Output with Windows line ends would otherwise leave a carriage return in the reason.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The prefix must begin the line; its 9 characters are cut off. The first such line wins.
        if (line.rfind("skipped: ", 0) == 0) {
            return line.substr(9);
        }
        at = end + 1;
    }
    // Used when no line of the output gives a reason.
    return "this Windows lacks what the suite needs";
}

// A test case that stands for the suite as a whole: named after it.
TestCase WholeSuiteCase(const SuiteResult& suite, const std::string& result) {
    // The flags are read from the start of result, so an empty result makes a passed case. The
    // caller must hand over finished markup, because result is inserted unescaped.
    return TestCase{"<testcase name=\"" + XmlEscaped(suite.name) + "\" classname=\"" +
                        XmlEscaped(suite.name) + "\" time=\"0\">" + result + "</testcase>",
                    result.rfind("<failure", 0) == 0, result.rfind("<skipped", 0) == 0};
}

std::string SystemOut(const std::string& output) {
    return "<system-out>" + XmlEscaped(output) + "</system-out>";
}

// Reconciles the reported cases with the exit code and returns at least one case, so that no suite
// is missing from the report.
std::vector<TestCase> CasesOfSuite(const SuiteResult& suite) {
    std::vector<TestCase> cases = TestCasesOf(suite.gtestXml);
    bool anyFailed = false;
    for (const TestCase& testCase : cases) {
        anyFailed = anyFailed || testCase.failed;
    }
    // A skipped suite that did report cases keeps them as they are, with no case added.
    if (suite.exitCode == kSuiteSkippedCode && cases.empty()) {
        cases.push_back(WholeSuiteCase(
            suite, "<skipped message=\"" + XmlEscaped(SkipReasonOf(suite.output)) + "\"/>"));
    } else if (suite.exitCode != kSuitePassed && suite.exitCode != kSuiteSkippedCode &&
               !anyFailed) {
        const std::string why = cases.empty() ? "no test reported a result" : "no test failed";
        cases.push_back(WholeSuiteCase(
            suite, "<failure message=\"" + XmlEscaped(suite.name + " ended with exit code " +
                                                      std::to_string(suite.exitCode) + ", and " +
                                                      why) +
                       "\" type=\"\"/>"));
    } else if (cases.empty()) {
        cases.push_back(WholeSuiteCase(suite, ""));
    }
    return cases;
}

}  // namespace

std::string XmlEscaped(const std::string& text) {
    return Xml(text, true);
}

std::string JunitReport(const std::vector<SuiteResult>& suites) {
    std::string body;
    int tests = 0;
    int failures = 0;
    int skipped = 0;
    // Counts are taken from the finished case list, so a case added for the whole suite is part of
    // the totals.
    for (const SuiteResult& suite : suites) {
        const std::vector<TestCase> cases = CasesOfSuite(suite);
        int suiteFailures = 0;
        int suiteSkipped = 0;
        std::string elements;
        for (const TestCase& testCase : cases) {
            suiteFailures += testCase.failed ? 1 : 0;
            suiteSkipped += testCase.skipped ? 1 : 0;
            elements += "    " + testCase.element + "\n";
        }
        tests += static_cast<int>(cases.size());
        failures += suiteFailures;
        skipped += suiteSkipped;
        body += "  <testsuite name=\"" + XmlEscaped(suite.name) + "\" tests=\"" +
                std::to_string(cases.size()) + "\" failures=\"" + std::to_string(suiteFailures) +
                "\" errors=\"0\" skipped=\"" + std::to_string(suiteSkipped) + "\">\n" + elements;
        // The output of a suite is included only when something in it failed, which keeps the
        // report short.
        if (suiteFailures > 0) {
            body += "    " + SystemOut(suite.output) + "\n";
        }
        body += "  </testsuite>\n";
    }
    // The root element carries the totals, so it is put together after the loop and placed before
    // the collected body.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"run-tests\" tests=\"" +
           std::to_string(tests) + "\" failures=\"" + std::to_string(failures) +
           "\" errors=\"0\" skipped=\"" + std::to_string(skipped) + "\">\n" + body +
           "</testsuites>\n";
}
