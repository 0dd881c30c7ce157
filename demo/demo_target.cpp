// A stand-in for the product's main program in `make demo`: it writes what it was
// started with into received.txt in its current directory, as UTF-8 text read through
// the wide calls, so a folder name in any script shows as it is.

#include <cstdio>
#include <string>

#include "host/windows/windows_api.h"
#include "tests/support/wide_text.h"

int main() {
    constexpr DWORD kSize = MAX_PATH * 4;
    wchar_t directory[kSize];
    const DWORD length = GetCurrentDirectoryW(kSize, directory);
    const std::wstring_view current(directory, length < kSize ? length : 0);
    const std::string text = "command line:      " + Utf8Of(GetCommandLineW()) + "\n" +
                             "current directory: " + Utf8Of(current) + "\n";
    if (FILE* file = std::fopen("received.txt", "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    return 0;
}
