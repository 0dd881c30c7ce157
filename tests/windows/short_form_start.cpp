// short_form_start.exe PATH (UTF-8): whether this Windows starts a program at PATH, a path
// too long for the ANSI calls, by a form the launcher could hand it. It copies itself into
// PATH's folder under a name as long as PATH's (the first letter changed), starts that copy
// with the wide call itself, in that folder given whole as its current directory: by the
// whole path, else by the short form Windows gives for it (named to Windows as the program
// to start in its \\?\ form too, which Windows opens as it stands); and removes it again.
// None of the launcher's own code takes part, so a fault there cannot change the answer.
// Runs in the UTF-8 code page as the launcher does, and is built for the same machine as
// the tests that ask it, so it answers what the launcher gets. Exit code 0 when the copy
// started; the copy itself, started with --started, ends at once.

#include <string>

#include "host/windows/owned_handle.h"
#include "host/windows/windows_api.h"
#include "tests/support/wide_text.h"
#include "tests/windows/windows_test_support.h"

namespace {

// Whether `program` (the whole path or a short form) starts in `folder` and ends with 0;
// `named`, where not empty, is the file named to Windows as the program to start.
bool StartsAndEnds(std::wstring program, const std::wstring& folder, const std::wstring& named) {
    std::wstring commandLine = L"\"" + program + L"\" --started";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(named.empty() ? nullptr : named.c_str(), commandLine.data(), nullptr,
                        nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process)) {
        return false;
    }
    const OwnedHandle thread(process.hThread);
    const OwnedHandle started(process.hProcess);
    DWORD exitCode = 1;
    WaitForSingleObject(started.get(), INFINITE);
    return GetExitCodeProcess(started.get(), &exitCode) && exitCode == 0;
}

}  // namespace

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
    const std::wstring wideCopy = ExtendedLengthPathOf(copy);
    if (!CopyFileW(ExtendedLengthPathOf(ThisModuleFileName()).c_str(), wideCopy.c_str(),
                   FALSE)) {
        return 3;
    }
    const std::wstring folder = Widen(path.substr(0, nameAt - 1));
    const std::string shortForm = ShortPathOfFile(copy);
    const bool started = StartsAndEnds(Widen(copy), folder, L"") ||
                         (!shortForm.empty() &&
                          StartsAndEnds(Widen(shortForm), folder, L"\\\\?\\" + Widen(shortForm)));
    DeleteFileW(wideCopy.c_str());
    return started ? 0 : 1;
}
