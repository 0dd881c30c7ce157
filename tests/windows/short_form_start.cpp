// short_form_start.exe PATH (UTF-8): whether this Windows starts a program at PATH, a path
// too long for the ANSI calls, as the launcher starts one there. It copies itself into
// PATH's folder under a name as long as PATH's (the first letter changed), starts that copy
// in that folder through the launcher's own RunAndWait (by the whole path, else the short form, in the
// long folder), and removes it again. Runs in the UTF-8 code page as the launcher does,
// and is built for the same machine as the tests that ask it, so it answers what the
// launcher gets. Exit code 0 when the copy started; the copy itself, started with
// --started, ends at once.

#include <string>

#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "tests/support/wide_text.h"
#include "tests/windows/windows_test_support.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--started") {
        return 0;
    }
    if (argc != 2) {
        return 2;
    }
    const std::string path = argv[1];
    const std::size_t nameAt = path.rfind('\\') + 1;
    std::string copy = path;
    copy[nameAt] = copy[nameAt] == 'Q' ? 'R' : 'Q';
    const std::wstring wideCopy = ExtendedLengthPath(Widen(copy));
    if (!CopyFileW(ExtendedLengthPath(Widen(ThisModuleFileName())).c_str(), wideCopy.c_str(),
                   FALSE)) {
        return 3;
    }
    // The launcher runs in the product's folder, and starts a long path in it.
    SetCurrentDirectoryW(Widen(path.substr(0, nameAt - 1)).c_str());
    const RunReport report = WindowsRunAndWait(nullptr, copy, "--started");
    DeleteFileW(wideCopy.c_str());
    return report.started && report.ended && report.exitCode == 0 ? 0 : 1;
}
