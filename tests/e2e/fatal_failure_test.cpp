// The fatal failure report, through a program built from the launcher's own entry point
// and report code with a body that fails on purpose: one box with no owner, the caption
// "Error", no icon and OK alone; its text names the failing code address with as many
// hexadecimal digits as an address has (8 in the 32-bit build, 16 in the 64-bit one),
// and that address lies in the program's own image. Then the process ends with 217.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/driver/launch.h"
#include "tests/e2e/driver/launcher_case.h"

namespace {

const std::string kReportLead = "An unhandled exception occurred at $";
constexpr std::size_t kAddressDigits = sizeof(void*) * 2;

struct FatalCase {
    std::string failure;  // the crash program's first parameter
    bool reported;        // false: the body returns normally
};

// The address in the report's text; false when the text has another form.
bool ReportedAddress(const std::string& text, std::uintptr_t& address) {
    if (text.rfind(kReportLead, 0) != 0 || text.size() != kReportLead.size() + kAddressDigits) {
        return false;
    }
    const std::string digits = text.substr(kReportLead.size());
    if (digits.find_first_not_of("0123456789ABCDEF") != std::string::npos) {
        return false;
    }
    address = static_cast<std::uintptr_t>(std::stoull(digits, nullptr, 16));
    return true;
}

TEST(FatalFailureTest, ReportShowsOneBoxAndEndsWith217) {
    const std::vector<FatalCase> rows = {{"access", true}, {"memory", true}, {"none", false}};
    for (const FatalCase& row : rows) {
        SCOPED_TRACE("crash program failing by: " + row.failure);
        const CaseDirectory place("fatal");
        const LaunchRecord run = Launch({Programs().crashProgram, "crash " + row.failure,
                                         place.path, NeutralEnvironment()});
        ASSERT_TRUE(run.started);
        if (!row.reported) {
            EXPECT_EQ((RunOutcome{run.ended, run.exitCode, run.boxes, {}}),
                      (RunOutcome{true, 0, {}, {}}));
            continue;
        }
        ASSERT_EQ(run.boxes.size(), 1u) << "expected exactly one box";
        const std::string& text = run.boxes[0].text;
        std::uintptr_t address = 0;
        EXPECT_TRUE(ReportedAddress(text, address))
            << "expected " << kReportLead << " and " << kAddressDigits
            << " upper-case hexadecimal digits, got " << Escaped(text);
        EXPECT_TRUE(address >= run.imageStart && address < run.imageEnd)
            << std::hex << "the address " << address << " lies outside the program's image "
            << run.imageStart << ".." << run.imageEnd;
        const MessageBoxRecord report{"Error", text, BoxIcon::None, {BoxButton{1, "OK"}}, false};
        EXPECT_EQ((RunOutcome{run.ended, run.exitCode, run.boxes, {}}),
                  (RunOutcome{true, 217, {report}, {}}));
    }
}

}  // namespace
