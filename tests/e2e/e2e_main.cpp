// The end-to-end suite's entry point. The programs under test are named on the command
// line (ctest passes their paths in the build tree):
//   --launcher=PATH --probe=PATH --crash-program=PATH   always
//   --planted-library=PATH --launcher-default-dll-search=PATH
//   --crash-program-default-dll-search=PATH --launcher-without-default-dll-directories=PATH
//                                                       for the planted-DLL tests, which
//                                                       fail without them
//   --launcher-without-utf8=PATH                        for the two-byte code page tests
//   --launcher-elevation-required=PATH --launcher-elevation-required-default-dll-search=PATH
//   --launcher-elevation-required-without-default-dll-directories=PATH
//   --probe-require-administrator=PATH                  for the start as administrator
//   --probe-i386=PATH --probe-amd64=PATH                for the tests of the machines
//   --short-form-start=PATH                             for the deep-folder tests
// A path that begins with "/" is a Unix path and is reached through Wine's drive Z:.
// The arguments are read as Windows gave them (UTF-16), so the programs may lie in a folder
// of any name, such as the Windows test bundle's wherever it was unpacked; the suite hands
// programs paths in the ANSI code page too, so where a path is not plain ASCII, or too long
// for the ANSI calls (an archive unpacked deep), copies of the programs in a private folder
// under the temporary folder stand in for them, removed again at the end.
// The suite needs a desktop that is drawn, since the message boxes it reads must be shown:
// without one it is skipped (system_facts.h).

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/support/wide_text.h"
#include "tests/windows/suite_run.h"
#include "tests/windows/system_facts.h"
#include "tests/windows/windows_test_support.h"

namespace {

std::string WindowsPathOf(std::string path) {
    if (!path.empty() && path.front() == '/') {
        path = "Z:" + path;
    }
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

struct ProgramOption {
    const char* name;
    std::string SuitePrograms::*path;
    bool always;
};

constexpr ProgramOption kProgramOptions[] = {
    {"--launcher=", &SuitePrograms::launcher, true},
    {"--probe=", &SuitePrograms::probe, true},
    {"--crash-program=", &SuitePrograms::crashProgram, true},
    {"--planted-library=", &SuitePrograms::plantedLibrary, false},
    {"--launcher-default-dll-search=", &SuitePrograms::launcherDefaultDllSearch, false},
    {"--crash-program-default-dll-search=", &SuitePrograms::crashProgramDefaultDllSearch, false},
    {"--launcher-without-default-dll-directories=",
     &SuitePrograms::launcherWithoutDefaultDllDirectories, false},
    {"--launcher-without-utf8=", &SuitePrograms::launcherWithoutUtf8, false},
    {"--launcher-elevation-required=", &SuitePrograms::launcherElevationRequired, false},
    {"--launcher-elevation-required-default-dll-search=",
     &SuitePrograms::launcherElevationRequiredDefaultDllSearch, false},
    {"--launcher-elevation-required-without-default-dll-directories=",
     &SuitePrograms::launcherElevationRequiredWithoutDefaultDllDirectories, false},
    {"--probe-require-administrator=", &SuitePrograms::probeRequireAdministrator, false},
    {"--probe-i386=", &SuitePrograms::probeI386, false},
    {"--probe-amd64=", &SuitePrograms::probeAmd64, false},
    {"--short-form-start=", &SuitePrograms::shortFormStart, false},
};

bool TakeOption(const std::string& argument, SuitePrograms& programs) {
    for (const ProgramOption& option : kProgramOptions) {
        const std::string name = option.name;
        if (argument.rfind(name, 0) == 0) {
            programs.*option.path = WindowsPathOf(argument.substr(name.size()));
            return true;
        }
    }
    return false;
}

bool IsAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The named programs that lie at paths outside plain ASCII or past the ANSI calls' limit,
// copied into one folder of the temporary folder under their own names; the folder goes
// with this.
struct StagedPrograms {
    std::unique_ptr<ScratchDirectory> folder;

    bool Stage(SuitePrograms& programs) {
        for (const ProgramOption& option : kProgramOptions) {
            std::string& path = programs.*option.path;
            if (path.empty() || (IsAscii(path) && path.size() < MAX_PATH)) {
                continue;
            }
            if (folder == nullptr) {
                folder = std::make_unique<ScratchDirectory>("programs");
            }
            const std::string copy = folder->path + path.substr(path.rfind('\\'));
            if (!CopyFileW(ExtendedLengthPathOf(path).c_str(), ExtendedLengthPathOf(copy).c_str(),
                           TRUE)) {
                std::fprintf(stderr, "cannot copy %s to %s: error %lu\n", path.c_str(),
                             copy.c_str(), GetLastError());
                return false;
            }
            path = copy;
        }
        return true;
    }
};

bool AllNamed(const SuitePrograms& programs) {
    for (const ProgramOption& option : kProgramOptions) {
        if (option.always && (programs.*option.path).empty()) {
            std::fprintf(stderr, "missing: %sPATH\n", option.name);
            return false;
        }
    }
    return true;
}

}  // namespace

int main() {
    const std::vector<std::string> arguments = InitSuite();
    SuitePrograms& programs = Programs();
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!TakeOption(arguments[i], programs)) {
            std::fprintf(stderr, "unknown argument: %s\n", arguments[i].c_str());
            return 2;
        }
    }
    if (!AllNamed(programs)) {
        return 2;
    }
    const std::string noDesktop = WhyNoVisibleDesktop();
    if (!noDesktop.empty()) {
        std::printf("skipped: %s\n", noDesktop.c_str());
        return kSuiteSkipped;
    }
    StagedPrograms staged;
    if (!staged.Stage(programs)) {
        return 2;
    }
    SetShortFormStartProgram(programs.shortFormStart);
    return RunSuite();
}
