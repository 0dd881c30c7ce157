// A stand-in for the product's program. It records what it was started with, then
// optionally sleeps and ends with a chosen exit code. Everything it is told comes from
// the environment, since its command line is the thing under test:
//   PROBE_RECORD     file to write the record to (default: probe-record.txt in the
//                    current directory)
//   PROBE_EXIT_CODE  exit code, decimal (default 0); kProbeCannotRecord whatever it
//                    says when the record cannot be written (tests/support/probe_record.h)
//   PROBE_SLEEP_MS   milliseconds to sleep before ending (default 0)
//   PROBE_MARK       a value the test set, recorded to show the environment was passed
//   PROBE_SHOW_WINDOW  when set: show a window the way the program was asked to, as a
//                    program's main window is shown, and record how it came up
//   PROBE_HANDLE     a handle value, decimal, that its starter's starter made inheritable:
//                    recorded is whether this process holds it
// The record holds one line each, the values in hexadecimal so every byte survives:
//   command_line=<hex of GetCommandLineA()>
//   current_directory=<hex of GetCurrentDirectoryA()>
//   mark=<hex of PROBE_MARK, empty when unset>
// and the same three as the wide calls give them, in UTF-8, so that text outside the
// probe's ANSI code page shows as it was received:
//   command_line_wide=, current_directory_wide=, mark_wide=
// and what its start-up information says about how to show it (numbers in decimal,
// then in hexadecimal like every value; a value is recorded only under the flag that
// gives it a meaning, since Windows fills the members with other things otherwise):
//   startup_flags=, show_window=, startup_title=, startup_title_wide=, hot_key=,
//   monitor=, show_command= (the nCmdShow it was given), window_state= (normal,
//   maximized or minimized; empty without PROBE_SHOW_WINDOW)
// and inherited_handle= (empty without PROBE_HANDLE): "inherited" when the value is an
// open handle marked inheritable, as an inherited one stays; "not inheritable" when it is
// a handle of this process's own; "not open" when there is none.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/windows/function_by_name.h"
#include "host/windows/windows_api.h"
#include "tests/support/hex_text.h"
#include "tests/support/probe_record.h"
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

std::string Line(const char* key, const std::string& value) {
    return std::string(key) + "=" + Hex(value) + "\n";
}

std::string Number(unsigned long long value) {
    return std::to_string(value);
}

// The start-up information, each value under the flag that gives it its meaning.
std::string StartupLines(int showCommand) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoA(&startup);
    STARTUPINFOW wide{};
    wide.cb = sizeof(wide);
    GetStartupInfoW(&wide);
    const DWORD flags = startup.dwFlags;
    const bool titled = (flags & (STARTF_TITLEISLINKNAME | STARTF_TITLEISAPPID)) != 0;
    const bool hotKey = (flags & STARTF_USEHOTKEY) != 0;
    const bool monitor = (flags & 0x400) != 0;  // STARTF_USEMONITOR
    return Line("startup_flags", Number(flags)) +
           Line("show_window",
                (flags & STARTF_USESHOWWINDOW) ? Number(startup.wShowWindow) : "") +
           Line("startup_title", titled && startup.lpTitle ? startup.lpTitle : "") +
           Line("startup_title_wide", titled && wide.lpTitle ? Utf8Of(wide.lpTitle) : "") +
           Line("hot_key",
                hotKey ? Number(reinterpret_cast<std::uintptr_t>(startup.hStdInput)) : "") +
           Line("monitor",
                monitor ? Number(reinterpret_cast<std::uintptr_t>(startup.hStdOutput)) : "") +
           Line("show_command", Number(static_cast<unsigned>(showCommand)));
}

// A function of USER32, bound only by the runs that show a window, so that every other
// run starts as cheaply as a program without one.
template <typename Function>
Function User32(const char* name) {
    static HMODULE user32 = LoadLibraryA("user32.dll");
    return FunctionByName<Function>(user32, name);
}

// Shows an overlapped window with the show command, as a program shows its main window.
std::string WindowState(int showCommand) {
    using CreateWindowFunction = HWND(WINAPI*)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int,
                                               HWND, HMENU, HINSTANCE, LPVOID);
    using WindowFunction = BOOL(WINAPI*)(HWND);
    using ShowFunction = BOOL(WINAPI*)(HWND, int);
    HWND window = User32<CreateWindowFunction>("CreateWindowExA")(
        0, "STATIC", "probe", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
        return "none";
    }
    User32<ShowFunction>("ShowWindow")(window, showCommand);
    const std::string state = User32<WindowFunction>("IsZoomed")(window)   ? "maximized"
                              : User32<WindowFunction>("IsIconic")(window) ? "minimized"
                                                                           : "normal";
    User32<WindowFunction>("DestroyWindow")(window);
    return state;
}

// Whether this process holds the handle `value` names, and as an inherited one.
std::string HandleState(const std::string& value) {
    if (value.empty()) {
        return "";
    }
    const auto handle = reinterpret_cast<HANDLE>(
        static_cast<std::uintptr_t>(std::strtoull(value.c_str(), nullptr, 10)));
    DWORD flags = 0;
    if (!GetHandleInformation(handle, &flags)) {
        return "not open";
    }
    return (flags & HANDLE_FLAG_INHERIT) != 0 ? "inherited" : "not inheritable";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    const std::string record =
        Line("command_line", GetCommandLineA()) + Line("current_directory", CurrentDirectory()) +
        Line("mark", Variable("PROBE_MARK")) +
        Line("command_line_wide", Utf8Of(GetCommandLineW())) +
        Line("current_directory_wide", WideCurrentDirectory()) +
        Line("mark_wide", WideVariable(L"PROBE_MARK")) + StartupLines(showCommand) +
        Line("window_state", Variable("PROBE_SHOW_WINDOW").empty() ? "" : WindowState(showCommand)) +
        Line("inherited_handle", HandleState(Variable("PROBE_HANDLE"))) +
        Line("priority_class", Number(GetPriorityClass(GetCurrentProcess())));
    std::string path = Variable("PROBE_RECORD");
    if (path.empty()) {
        path = "probe-record.txt";
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr &&
                         std::fwrite(record.data(), 1, record.size(), file) == record.size();
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        return static_cast<int>(kProbeCannotRecord);
    }
    const std::string sleep = Variable("PROBE_SLEEP_MS");
    if (!sleep.empty()) {
        Sleep(static_cast<DWORD>(std::strtoul(sleep.c_str(), nullptr, 10)));
    }
    return static_cast<int>(std::strtol(Variable("PROBE_EXIT_CODE").c_str(), nullptr, 10));
}
