// A stand-in for the product's program. It records what it was started with, then
// optionally sleeps and ends with a chosen exit code. Everything it is told comes from
// the environment, since its command line is the thing under test:
//   PROBE_RECORD     file to write the record to (default: probe-record.txt in the
//                    current directory)
//   PROBE_EXIT_CODE  exit code, decimal (default 0)
//   PROBE_SLEEP_MS   milliseconds to sleep before ending (default 0)
//   PROBE_MARK       a value the test set, recorded to show the environment was passed
// The record holds one line each, the values in hexadecimal so every byte survives:
//   command_line=<hex of GetCommandLineA()>
//   current_directory=<hex of GetCurrentDirectoryA()>
//   mark=<hex of PROBE_MARK, empty when unset>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/windows/windows_api.h"
#include "tests/support/hex_text.h"

namespace {

std::string Variable(const char* name) {
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) {
        return std::string();
    }
    std::string value(size, '\0');
    const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

std::string CurrentDirectory() {
    const DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::string directory(size, '\0');
    const DWORD length = GetCurrentDirectoryA(size, directory.data());
    directory.resize(length < size ? length : 0);
    return directory;
}

}  // namespace

int main() {
    const std::string record = "command_line=" + Hex(GetCommandLineA()) + "\n" +
                               "current_directory=" + Hex(CurrentDirectory()) + "\n" +
                               "mark=" + Hex(Variable("PROBE_MARK")) + "\n";
    std::string path = Variable("PROBE_RECORD");
    if (path.empty()) {
        path = "probe-record.txt";
    }
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(record.data(), 1, record.size(), file);
        std::fclose(file);
    }
    const std::string sleep = Variable("PROBE_SLEEP_MS");
    if (!sleep.empty()) {
        Sleep(static_cast<DWORD>(std::strtoul(sleep.c_str(), nullptr, 10)));
    }
    return static_cast<int>(std::strtol(Variable("PROBE_EXIT_CODE").c_str(), nullptr, 10));
}
