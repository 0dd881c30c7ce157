// launcher_trace_tests.exe: launcher-trace.exe run under Wine, or on Windows from the test
// bundle, against the launcher of its build. The programs are named on the command line
// (ctest passes their paths in the build tree), or else lie beside this program, as in
// the bundle:
//   --trace-tool=PATH      launcher-trace64.exe where it lies beside this program, else
//                          launcher-trace.exe
//   --launcher=PATH        launcher64.exe where it lies beside this program, else launcher.exe
//   --probe=PATH           probe_target.exe
//   --crash-program=PATH   e2e_crash_program.exe
//   --planted-library=PATH planted_library.dll (the planted-DLL test alone needs it)
//   --launcher-without-utf8=PATH  e2e_launcher_without_utf8.exe (the code page test's)
//   --trace-tool-small-queue=PATH e2e_launcher_trace_small_queue.exe (the stalled output test's)
// Started with --send-ctrl-c-to=ID alone, it only sends Ctrl+C to that process's console;
// with --read-console-of=ID --into=PATH, it only writes that console's screen to PATH
// (trace_tool_run.h).
// A path that begins with "/" is a Unix path and is reached through Wine's drive Z:.
// The suite needs a desktop that is drawn, since the launcher's boxes must be shown and
// closed: without one it is skipped (system_facts.h).

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/launcher_case.h"
#include "tests/e2e/launcher_trace/trace_tool_path.h"
#include "tests/e2e/launcher_trace/trace_tool_run.h"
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
        c = c == '/' ? '\\' : c;
    }
    return path;
}

// Through the wide call: the bundle may lie in a folder no ANSI code page holds.
std::string Beside(const std::string& name) {
    const std::string self = Utf8Of(ThisModuleFileNameWide());
    return self.substr(0, self.rfind('\\') + 1) + name;
}

bool Exists(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main() {
    const std::vector<std::string> arguments = InitSuite();
    if (arguments.size() == 2 && arguments[1].rfind(kSendCtrlCOption, 0) == 0) {
        return SendCtrlCToTheConsoleOf(
            std::stoul(arguments[1].substr(std::string(kSendCtrlCOption).size())));
    }
    if (arguments.size() == 3 && arguments[1].rfind(kReadConsoleOption, 0) == 0 &&
        arguments[2].rfind(kIntoOption, 0) == 0) {
        return WriteConsoleTextOf(
            std::stoul(arguments[1].substr(std::string(kReadConsoleOption).size())),
            arguments[2].substr(std::string(kIntoOption).size()));
    }

    SuitePrograms& programs = Programs();
    std::string& tool = TraceToolPath();
    tool = Exists(Beside("launcher-trace64.exe")) ? Beside("launcher-trace64.exe")
                                                  : Beside("launcher-trace.exe");
    programs.launcher = Exists(Beside("launcher64.exe")) ? Beside("launcher64.exe") : Beside("launcher.exe");
    programs.probe = Beside("probe_target.exe");
    programs.crashProgram = Beside("e2e_crash_program.exe");
    programs.plantedLibrary = Beside("planted_library.dll");
    programs.launcherWithoutUtf8 = Beside("e2e_launcher_without_utf8.exe");
    std::string& smallQueueTool = SmallQueueTraceToolPath();
    smallQueueTool = Beside("e2e_launcher_trace_small_queue.exe");
    const struct {
        const char* name;
        std::string* path;
    } options[] = {{"--trace-tool=", &tool},
                   {"--launcher=", &programs.launcher},
                   {"--probe=", &programs.probe},
                   {"--crash-program=", &programs.crashProgram},
                   {"--planted-library=", &programs.plantedLibrary},
                   {"--launcher-without-utf8=", &programs.launcherWithoutUtf8},
                   {"--trace-tool-small-queue=", &smallQueueTool}};
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool known = false;
        for (const auto& option : options) {
            if (argument.rfind(option.name, 0) == 0) {
                *option.path = WindowsPathOf(argument.substr(std::string(option.name).size()));
                known = true;
            }
        }
        if (!known) {
            std::fprintf(stderr, "unknown argument: %s\n", argument.c_str());
            return 2;
        }
    }
    for (const std::string* path : {&tool, &programs.launcher, &programs.probe, &programs.crashProgram}) {
        if (!Exists(*path)) {
            std::fprintf(stderr, "missing: %s\n", path->c_str());
            return 2;
        }
    }
    // Those that only one test needs: it says so when they are missing.
    for (std::string* path :
         {&programs.plantedLibrary, &programs.launcherWithoutUtf8, &smallQueueTool}) {
        if (!Exists(*path)) {
            path->clear();
        }
    }
    // Wine's shell starts a shortcut's program by its path in the ANSI code page, so a
    // launcher in a folder outside it is copied to a plain folder first, removed again at
    // the end; the tool and the rest run from where they lie.
    std::unique_ptr<ScratchDirectory> staged;
    if (!IsAscii(programs.launcher)) {
        staged = std::make_unique<ScratchDirectory>("programs");
        const std::string copy = staged->path + programs.launcher.substr(programs.launcher.rfind('\\'));
        if (!CopyFileW(Widen(programs.launcher).c_str(), Widen(copy).c_str(), TRUE)) {
            std::fprintf(stderr, "cannot copy %s to %s\n", programs.launcher.c_str(), copy.c_str());
            return 2;
        }
        programs.launcher = copy;
    }
    const std::string noDesktop = WhyNoVisibleDesktop();
    if (!noDesktop.empty()) {
        std::printf("skipped: %s\n", noDesktop.c_str());
        return kSuiteSkipped;
    }
    return RunSuite();
}
