// A stand-in for the product's main program in `make demo`: it writes what it was
// started with into received.txt in its current directory, as plain text.

#include <cstdio>
#include <string>

#include "host/windows/windows_api.h"

int main() {
    char directory[MAX_PATH * 4];
    const DWORD length = GetCurrentDirectoryA(sizeof(directory), directory);
    const std::string text = std::string("command line:      ") + GetCommandLineA() + "\n" +
                             "current directory: " + std::string(directory, length) + "\n";
    if (FILE* file = std::fopen("received.txt", "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    return 0;
}
