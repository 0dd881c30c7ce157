// The end-to-end suite's entry point. The programs under test are named on the command
// line (ctest passes their paths in the build tree):
//   --launcher=PATH --probe=PATH --crash-program=PATH --launcher-without-utf8=PATH
//   --probe-i386=PATH --probe-amd64=PATH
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

bool TakeOption(const std::string& argument, const std::string& name, std::string& value) {
    if (argument.rfind(name, 0) != 0) {
        return false;
    }
    value = WindowsPathOf(argument.substr(name.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    SuitePrograms& programs = Programs();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!TakeOption(argument, "--launcher=", programs.launcher) &&
            !TakeOption(argument, "--probe=", programs.probe) &&
            !TakeOption(argument, "--crash-program=", programs.crashProgram) &&
            !TakeOption(argument, "--launcher-without-utf8=", programs.launcherWithoutUtf8) &&
            !TakeOption(argument, "--probe-i386=", programs.probeI386) &&
            !TakeOption(argument, "--probe-amd64=", programs.probeAmd64)) {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    if (programs.launcher.empty() || programs.probe.empty() || programs.crashProgram.empty() ||
        programs.launcherWithoutUtf8.empty() || programs.probeI386.empty() ||
        programs.probeAmd64.empty()) {
        std::fprintf(stderr, "usage: e2e_tests --launcher=PATH --probe=PATH --crash-program=PATH "
                             "--launcher-without-utf8=PATH --probe-i386=PATH "
                             "--probe-amd64=PATH\n");
        return 2;
    }
    if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) {
        std::fprintf(stderr, "No X display: the message boxes cannot be shown. Run the suite "
                             "inside scripts/with-wine-display.sh.\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
