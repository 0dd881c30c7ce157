/*
 * Runs the GoogleTest suite and turns its outcome into an exit code; when every selected test
 * skipped, that is a code of its own, with the first reason printed. A listener catches that
 * reason during the run. GoogleTest must be initialised before RunSuite, through InitSuite or by
 * the caller.
 */
#include "tests/windows/suite_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/windows/windows_test_support.h"

namespace {

// Keeps the first reason a test gave for skipping.
class FirstSkipReason : public testing::EmptyTestEventListener {
public:
    explicit FirstSkipReason(std::string& reason) : reason_(reason) {}

    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (result.skipped() && reason_.empty()) {
            reason_ = result.message() != nullptr ? result.message() : "";
        }
    }

private:
    std::string& reason_;
};

// The reason on one line: GTEST_SKIP's message may hold line breaks.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text.empty() ? "this Windows lacks what the suite needs" : text;
}

}  // namespace

int RunSuite() {
    // Static because the listener, which GoogleTest owns after Append, keeps a reference to it
    // beyond this call.
    static std::string reason;
    testing::UnitTest& suite = *testing::UnitTest::GetInstance();
    suite.listeners().Append(new FirstSkipReason(reason));
    // A run with no selected test fails here; otherwise 0 == 0 below would report it as skipped.
    if (RUN_ALL_TESTS() != 0 || suite.test_to_run_count() == 0) {
        return 1;
    }
    if (suite.skipped_test_count() == suite.test_to_run_count()) {
        std::printf("skipped: %s\n", OneLine(reason).c_str());
        std::fflush(stdout);
        return kSuiteSkipped;
    }
    return 0;
}

std::vector<std::string> InitSuite() {
    std::vector<std::string> arguments = Utf8Arguments();
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    int argc = static_cast<int>(pointers.size());
    testing::InitGoogleTest(&argc, pointers.data());
    // InitGoogleTest removes its own flags and lowers argc: t.exe --gtest_filter=A.* x leaves
    // t.exe and x.
    return std::vector<std::string>(pointers.begin(), pointers.begin() + argc);
}
