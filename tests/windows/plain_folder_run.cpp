/*
 * Lets a test program whose own path holds non-ASCII characters carry on as a child process in a
 * scratch folder. A result of -1 tells the caller to go on itself; any other result stands for the
 * whole run. Copying, starting and waiting all happen within one call, because the scratch folder
 * lasts no longer than that.
 */
#include "tests/windows/plain_folder_run.h"

#include <cstdio>

#include "host/windows/owned_handle.h"
#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"
#include "tests/support/wide_text.h"
#include "tests/windows/windows_test_support.h"

namespace {

bool IsAscii(const std::wstring& text) {
    for (const wchar_t c : text) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

int RerunFromPlainFolder(const std::vector<std::string>& companions) {
    const std::wstring self = ThisModuleFileNameWide();
    if (IsAscii(self)) {
        return -1;
    }
    const std::wstring folder = self.substr(0, self.rfind(L'\\') + 1);
    const ScratchDirectory plain("rerun");
    // The backslash stays with the file name: for C:\é\t.exe the folder part has 5 characters, so
    // substr(4) gives \t.exe.
    const std::wstring copy = Widen(plain.path) + self.substr(folder.size() - 1);
    // Extended-length: the folder the archive was unpacked in may be deep.
    bool copied = CopyFileW(ExtendedLengthPath(self).c_str(), ExtendedLengthPath(copy).c_str(),
                            TRUE) != 0;
    for (const std::string& companion : companions) {
        copied = copied &&
                 CopyFileW(ExtendedLengthPath(folder + Widen(companion)).c_str(),
                           ExtendedLengthPath(Widen(plain.path) + L"\\" + Widen(companion)).c_str(),
                           TRUE) != 0;
    }
    if (!copied) {
        std::fprintf(stderr, "cannot copy this program into %s: error %lu\n", plain.path.c_str(),
                     GetLastError());
        return 1;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // The child can use these handles only if they are inheritable; otherwise its output could be
    // lost.
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    // CreateProcessW may write into this buffer, so it gets a copy. The text is still the
    // original's; the path passed beside it picks the file to run.
    std::wstring commandLine = GetCommandLineW();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        Widen(plain.path).c_str(), &startup, &process)) {
        std::fprintf(stderr, "cannot run the copy in %s: error %lu\n", plain.path.c_str(),
                     GetLastError());
        return 1;
    }
    const OwnedHandle thread(process.hThread);
    const OwnedHandle child(process.hProcess);
    // Waiting also keeps the scratch folder in place until the child has ended.
    WaitForSingleObject(child.get(), INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(child.get(), &exitCode);
    return static_cast<int>(exitCode);
}
