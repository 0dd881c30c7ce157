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
// The suite needs an X display, since the message boxes it reads must be shown.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"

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

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    SuitePrograms& programs = Programs();
    for (int i = 1; i < argc; ++i) {
        if (!TakeOption(argv[i], programs)) {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    if (!AllNamed(programs)) {
        return 2;
    }
    SetShortFormStartProgram(programs.shortFormStart);
    if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) {
        std::fprintf(stderr, "No X display: the message boxes cannot be shown. Run the suite "
                             "inside scripts/with-wine-display.sh.\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
