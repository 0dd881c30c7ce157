// junit_report.exe OUTPUT RESULTS: writes the Windows test bundle's JUnit XML file OUTPUT
// from the files that run-tests.cmd wrote under names that begin with RESULTS (a folder
// and the start of a file name): RESULTSsuites.txt, one line "NAME CODE" per suite in the
// order they ran, and each suite's output RESULTSNAME.log and its GoogleTest report
// RESULTSNAME.xml (missing when the program wrote none). Paths of any length and in any
// script. Exit code 0 when OUTPUT was written, else 1 with the reason on stderr.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "host/windows/owned_handle.h"
#include "host/windows/windows_api.h"
// After windows.h, which the lean form keeps it out of.
#include <shellapi.h>
#include "tests/bundle/junit_report.h"
#include "tests/support/wide_text.h"
#include "tests/windows/windows_test_support.h"

namespace {

std::vector<SuiteResult> ReadResults(const std::string& results) {
    std::vector<SuiteResult> suites;
    std::istringstream list(ReadTextFile(results + "suites.txt"));
    std::string name;
    int code = 0;
    while (list >> name >> code) {
        suites.push_back(SuiteResult{name, code, ReadTextFile(results + name + ".log"),
                                     ReadTextFile(results + name + ".xml")});
    }
    return suites;
}

bool WriteWhole(const std::string& path, const std::string& content) {
    const OwnedHandle file(CreateFileW(ExtendedLengthPathOf(path).c_str(), GENERIC_WRITE, 0,
                                       nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file.get() != INVALID_HANDLE_VALUE &&
           WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                     nullptr) &&
           written == content.size();
}

}  // namespace

int main() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 3) {
        std::fprintf(stderr, "usage: junit_report.exe OUTPUT RESULTS\n");
        return 1;
    }
    const std::string output = Utf8Of(arguments[1]);
    const std::string results = Utf8Of(arguments[2]);
    LocalFree(arguments);
    const std::vector<SuiteResult> suites = ReadResults(results);
    if (suites.empty()) {
        std::fprintf(stderr, "junit_report: no suite results in %ssuites.txt\n", results.c_str());
        return 1;
    }
    if (!WriteWhole(output, JunitReport(suites))) {
        std::fprintf(stderr, "junit_report: cannot write %s: error %lu\n", output.c_str(),
                     GetLastError());
        return 1;
    }
    return 0;
}
