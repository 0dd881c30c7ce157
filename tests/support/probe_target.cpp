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
// and the same three as the wide calls give them, in UTF-8, so that text outside the
// probe's ANSI code page shows as it was received:
//   command_line_wide=, current_directory_wide=, mark_wide=

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/windows/windows_api.h"
#include "tests/support/hex_text.h"
#include "tests/support/wide_text.h"

namespace {

// Asks a query that fills (buffer, size) and returns the length: first for the size the
// answer needs, then for the answer. Empty when there is none.
template <typename Char, typename Query>
std::basic_string<Char> Queried(Query query) {
    const DWORD size = query(nullptr, 0);
    std::basic_string<Char> text(size, Char{});
    const DWORD length = size != 0 ? query(text.data(), size) : 0;
    text.resize(length < size ? length : 0);
    return text;
}

std::string Variable(const char* name) {
    return Queried<char>([name](char* buffer, DWORD size) {
        return GetEnvironmentVariableA(name, buffer, size);
    });
}

std::string WideVariable(const wchar_t* name) {
    return Utf8Of(Queried<wchar_t>([name](wchar_t* buffer, DWORD size) {
        return GetEnvironmentVariableW(name, buffer, size);
    }));
}

std::string CurrentDirectory() {
    return Queried<char>(
        [](char* buffer, DWORD size) { return GetCurrentDirectoryA(size, buffer); });
}

std::string WideCurrentDirectory() {
    return Utf8Of(Queried<wchar_t>(
        [](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); }));
}

}  // namespace

int main() {
    const std::string record = "command_line=" + Hex(GetCommandLineA()) + "\n" +
                               "current_directory=" + Hex(CurrentDirectory()) + "\n" +
                               "mark=" + Hex(Variable("PROBE_MARK")) + "\n" +
                               "command_line_wide=" + Hex(Utf8Of(GetCommandLineW())) + "\n" +
                               "current_directory_wide=" + Hex(WideCurrentDirectory()) + "\n" +
                               "mark_wide=" + Hex(WideVariable(L"PROBE_MARK")) + "\n";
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
