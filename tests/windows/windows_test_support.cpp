/*
 * Gives tests scratch folders, files, paths of an exact length and child processes whose findings
 * come back through files. A parent puts its instructions in environment variables, starts the
 * child, and then reads lines of the form key=hex that the child left. RunChild starts this same
 * program with the table variable set; the child recognises itself by that variable and writes the
 * table the parent is waiting for. Settings made through the environment, the current directory or
 * SetShortFormStartProgram hold for the whole process, so tests that use them must not overlap.
 */
#include "tests/windows/windows_test_support.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/windows/owned_handle.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
// After <windows.h>, which the lean form keeps it out of.
#include <shellapi.h>
#include "rules/environment_value.h"
#include "tests/support/hex_text.h"
#include "tests/support/wide_text.h"

namespace {

// Doubles as the sign that this process is a child of RunChild and as the path of the file it has
// to write.
constexpr const char* kTableVariable = "LAUNCHER_TEST_TABLE";

// The lines "key=hex" of a record file, in order.
std::vector<std::pair<std::string, std::string>> ReadRecordLines(const std::string& path) {
    // A file that cannot be opened yields no lines, which callers see as a record that was not
    // found.
    std::vector<std::pair<std::string, std::string>> lines;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        // The first equals sign splits the line, and a line without one is skipped. Values are in
        // hex, so a line break or an equals sign inside one cannot upset this.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            lines.emplace_back(line.substr(0, equals), Unhex(line.substr(equals + 1)));
        }
    }
    return lines;
}

std::string Variable(const char* name) {
    // The size counts the terminator and the later length does not: "abc" gives 4, then 3. An
    // unset variable gives 0 both times, and a value that grew in between no longer fits and comes
    // back empty.
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    std::string value(size, '\0');
    const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

// Empties the folder depth first, because RemoveDirectoryW takes only an empty one.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Following these two would walk back into this folder or up into its parent.
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring child = path + L"\\" + name;
            // DeleteFileW refuses a read-only file, so the attribute goes first. The directory
            // test below uses the attributes the search found earlier.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search, &entry));
        // An open search keeps the folder in use, so it has to be closed before the removal below.
        FindClose(search);
    }
    // A process that ended in the folder may keep it in use for a moment (a 32-bit one
    // under Wine, for a second or so).
    for (int wait = 0; !RemoveDirectoryW(path.c_str()) &&
                       GetLastError() == ERROR_SHARING_VIOLATION && wait < 100;
         ++wait) {
        // At most 100 waits of 50 ms, about five seconds; an error other than a sharing violation
        // ends the loop at once.
        Sleep(50);
    }
}

std::string CurrentEnvironmentBlock() {
    LPCH block = GetEnvironmentStringsA();
    // The block holds a NUL after each entry, so the copy needs an explicit length; a plain C
    // string copy would stop after the first entry.
    const std::string copy(block, EnvironmentBlockLength(block));
    FreeEnvironmentStringsA(block);
    return copy;
}

}  // namespace

// Makes two levels, such as C:\Temp\lt1234-1\name. The outer one makes the folder unique and the
// inner one carries the name the test asked for, which must be a single component because the
// destructor cuts off just the last one.
ScratchDirectory::ScratchDirectory(const std::string& name) {
    // Shared by the scratch folders of the whole process, and atomic so that two threads cannot
    // draw the same number.
    static std::atomic<int> counter = 0;
    wchar_t temp[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    std::string base = Utf8Of(std::wstring_view(temp, length));
    // GetTempPathW ends its answer with a backslash, and the prefix below adds its own.
    if (!base.empty() && base.back() == '\\') {
        base.pop_back();
    }
    // Named by this process's id and a count. An earlier process of the same id (Wine
    // hands ids out again after a few hundred starts) may have left a folder of that name
    // behind, held by a program it started: one that exists already is never taken, so a
    // case never finds another's files in its folder.
    const std::string prefix = base + "\\lt" + std::to_string(GetCurrentProcessId()) + "-";
    do {
        path = prefix + std::to_string(++counter);
    } while (!CreateDirectoryW(Widen(path).c_str(), nullptr) &&
             GetLastError() == ERROR_ALREADY_EXISTS);
    path += "\\" + name;
    CreateDirectoryW(Widen(path).c_str(), nullptr);
}

// Cuts the last component off path, so that the outer folder goes together with the named one.
ScratchDirectory::~ScratchDirectory() {
    // Extended-length, so that a deep folder made inside goes too.
    RemoveTree(ExtendedLengthPathOf(path.substr(0, path.rfind('\\'))));
}

// The current directory belongs to the process, not the thread. The old one is read in the
// initializer, before the body changes it.
CurrentDirectoryScope::CurrentDirectoryScope(const std::string& directory)
    : previous(WindowsCurrentDirectory(nullptr)) {
    SetCurrentDirectoryA(directory.c_str());
}

// Windows does not remove a folder that is a process's current directory, so a scope inside a
// ScratchDirectory must be declared after it and thus end before it.
CurrentDirectoryScope::~CurrentDirectoryScope() {
    SetCurrentDirectoryA(previous.c_str());
}

// Replaces an existing file and writes the bytes unchanged, with no line end conversion. Nothing
// is returned, so a failed open shows when the file is read back.
void WriteTextFile(const std::string& path, const std::string& content) {
    const OwnedHandle file(CreateFileW(ExtendedLengthPathOf(path).c_str(), GENERIC_WRITE, 0,
                                       nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file.get() != INVALID_HANDLE_VALUE) {
        WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                  nullptr);
    }
}

std::string MakeDirectoryOfLength(const std::string& base, std::size_t length) {
    std::string path = base;
    while (path.size() < length) {
        // Components of at most 100 bytes; never leave room for less than one byte.
        std::size_t component = length - path.size() - 1;
        if (component > 100) {
            // With a base of 10 bytes and a length of 112, 101 bytes remain after the backslash.
            // Taking 100 would leave room for a lone backslash, so 99 are taken, which makes 110,
            // and the next round adds "\d" to reach 112.
            component = length - path.size() - 1 > 101 ? 100 : component - 2;
        }
        path += "\\" + std::string(component, 'd');
        CreateDirectoryA(path.c_str(), nullptr);
    }
    return path;
}

// Asked of Windows directly, never of the launcher's own path functions, so that a fault
// in those cannot move the tests' expectations along with it.
std::wstring ExtendedLengthPathOf(const std::string& path) {
    const std::wstring wide = Widen(path);
    // Made absolute first, because Windows does not resolve relative parts or forward slashes
    // behind the prefix. The first call returns the size with the terminator, the second the
    // length without it.
    std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(),
                                 nullptr));
    // \\server\share becomes \\?\UNC\server\share, its two leading backslashes dropped. A path
    // that already has the prefix would match here too, so callers pass plain paths.
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

std::string ReadTextFile(const std::string& path) {
    // Sharing for reading alone makes the open fail while another process has the file open for
    // writing, and the result is then empty.
    const OwnedHandle file(CreateFileW(ExtendedLengthPathOf(path).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (file.get() != INVALID_HANDLE_VALUE &&
           ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        content.append(buffer, read);
    }
    return content;
}

std::size_t Utf16Length(const std::string& text) {
    return Widen(text).size();
}

std::string MakeDeepDirectory(const std::string& base, std::size_t length,
                              const std::string& letter) {
    CreateDirectoryW(ExtendedLengthPathOf(base).c_str(), nullptr);
    std::string path = base;
    // The length is counted, not measured again, so it is right only while letter is a single
    // UTF-16 unit.
    for (std::size_t units = Utf16Length(base); units < length;) {
        // Names of at most 80 units (240 bytes in UTF-8, within what a Linux file system
        // takes for a name); never leave room for less than one unit.
        std::size_t name = length - units - 1;
        if (name > 80) {
            // With 81 units left for a name, 79 are taken; the backslash and one more unit then
            // fill the rest.
            name = name > 81 ? 80 : name - 2;
        }
        std::string component;
        for (std::size_t i = 0; i < name; ++i) {
            component += letter;
        }
        path += "\\" + component;
        units += 1 + name;
        // One level per round, since CreateDirectoryW does not make missing parents.
        CreateDirectoryW(ExtendedLengthPathOf(path).c_str(), nullptr);
    }
    return path;
}

std::string ShortPathOfFile(const std::string& path) {
    const std::wstring extended = ExtendedLengthPathOf(path);
    // A path Windows cannot find gives size 0, and the result stays empty.
    std::wstring shortPath(GetShortPathNameW(extended.c_str(), nullptr, 0), L'\0');
    shortPath.resize(GetShortPathNameW(extended.c_str(), shortPath.data(),
                                       static_cast<DWORD>(shortPath.size())));
    // Without the prefix, as a command line names the program.
    const std::wstring_view prefix = L"\\\\?\\";
    if (shortPath.rfind(prefix, 0) == 0) {
        shortPath.erase(0, prefix.size());
    }
    return Utf8Of(shortPath);
}

std::string LongPathOfFile(const std::string& shortPath) {
    const std::wstring wide = Widen(shortPath);
    std::wstring longPath(GetLongPathNameW(wide.c_str(), nullptr, 0), L'\0');
    longPath.resize(GetLongPathNameW(wide.c_str(), longPath.data(),
                                     static_cast<DWORD>(longPath.size())));
    return Utf8Of(longPath);
}

namespace {

// Made at first use and shared by the setter and StartsByShortForm; empty means the default
// program.
std::string& ShortFormStartProgram() {
    static std::string program;
    return program;
}

}  // namespace

void SetShortFormStartProgram(const std::string& program) {
    ShortFormStartProgram() = program;
}

bool StartsByShortForm(const std::string& path) {
    std::string program = ShortFormStartProgram();
    if (program.empty()) {
        const std::string self = ThisModuleFileName();
        program = self.substr(0, self.rfind('\\') + 1) + "short_form_start.exe";
    }
    // Both parts are quoted because they may hold blanks. The path must not end in a backslash,
    // which would escape the closing quote. CreateProcessW may write into this buffer, so it
    // cannot be constant.
    std::wstring commandLine = L"\"" + Widen(program) + L"\" \"" + Widen(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process)) {
        // A helper that does not start gives the same answer as one that reports failure.
        return false;
    }
    const OwnedHandle thread(process.hThread);
    const OwnedHandle asked(process.hProcess);
    // Stays 1, a failure, if the exit code cannot be read.
    DWORD exitCode = 1;
    WaitForSingleObject(asked.get(), INFINITE);
    GetExitCodeProcess(asked.get(), &exitCode);
    return exitCode == 0;
}

// Holds at most MAX_PATH bytes in the ANSI code page; ThisModuleFileNameWide serves longer paths
// and other characters.
std::string ThisModuleFileName() {
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, length);
}

std::wstring ThisModuleFileNameWide() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A length equal to the buffer size means the path was cut off, so the buffer doubles, 260
        // to 520 to 1040, until the path fits with its terminator.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string SystemTextOf(unsigned long code) {
    char text[1024];
    // Some system texts hold placeholders such as %1. No arguments are given for them, so they
    // have to be left as they stand.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof(text), nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) {
        --length;
    }
    return std::string(text, length);
}

std::string ProbeTargetPath() {
    const std::string self = ThisModuleFileName();
    return self.substr(0, self.rfind('\\')) + "\\probe_target.exe";
}

ProbeSettings::ProbeSettings(const std::string& recordPath, const std::string& mark,
                             int sleepMilliseconds, int exitCode) {
    // With the old record gone, one found later comes from a probe started under these settings.
    DeleteFileA(recordPath.c_str());
    SetEnvironmentVariableA("PROBE_RECORD", recordPath.c_str());
    SetEnvironmentVariableA("PROBE_MARK", mark.c_str());
    SetEnvironmentVariableA("PROBE_SLEEP_MS", std::to_string(sleepMilliseconds).c_str());
    SetEnvironmentVariableA("PROBE_EXIT_CODE", std::to_string(exitCode).c_str());
}

// A null value deletes the variable, whatever it held before the constructor ran. Two of these
// must therefore not be nested: the end of the inner one would clear the outer one's settings.
ProbeSettings::~ProbeSettings() {
    for (const char* name : {"PROBE_RECORD", "PROBE_MARK", "PROBE_SLEEP_MS", "PROBE_EXIT_CODE"}) {
        SetEnvironmentVariableA(name, nullptr);
    }
}

ProbeRecord ReadProbeRecord(const std::string& path, ProbeText text) {
    // Text values are recorded under two keys, such as mark and mark_wide. The keys compared
    // without the suffix are read the same way for both kinds, and a key that is absent leaves the
    // field's default.
    const std::string suffix = text == ProbeText::Wide ? "_wide" : "";
    ProbeRecord record;
    for (const auto& [key, value] : ReadRecordLines(path)) {
        record.found = true;
        if (key == "command_line" + suffix) record.commandLine = value;
        if (key == "current_directory" + suffix) record.currentDirectory = value;
        if (key == "mark" + suffix) record.mark = value;
        if (key == "startup_flags") record.startup.flags = value;
        if (key == "show_window") record.startup.showWindow = value;
        if (key == "startup_title" + suffix) record.startup.title = value;
        if (key == "hot_key") record.startup.hotKey = value;
        if (key == "monitor") record.startup.monitor = value;
        if (key == "show_command") record.startup.showCommand = value;
        if (key == "window_state") record.startup.windowState = value;
        if (key == "inherited_handle") record.inheritedHandle = value;
        if (key == "priority_class") record.priorityClass = value;
    }
    return record;
}

ChildTable RunChild(const std::string& commandLine, const std::vector<std::string>& leadingEntries) {
    // Declared first and so destroyed last, after the handles are released and the table has been
    // read.
    const ScratchDirectory scratch("child");
    const std::string tablePath = scratch.path + "\\table.txt";
    std::string environment;
    for (const std::string& entry : leadingEntries) {
        // Entries in an environment block end in NUL. These stand ahead of the inherited ones,
        // even where a name occurs twice.
        environment.append(entry).append(1, '\0');
    }
    environment.append(kTableVariable).append("=").append(tablePath).append(1, '\0');
    environment.append(CurrentEnvironmentBlock());

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::string line = commandLine;
    const std::string self = ThisModuleFileName();
    ChildTable table;
    // The program is named separately, so the command line may be malformed, down to its first
    // argument, and still reach the child.
    if (!CreateProcessA(self.c_str(), line.data(), nullptr, nullptr, FALSE, 0, environment.data(),
                        nullptr, &startup, &process)) {
        return table;
    }
    const OwnedHandle thread(process.hThread);
    const OwnedHandle child(process.hProcess);
    // Read once the child has ended, never while it may still be writing.
    if (WaitForSingleObject(child.get(), 30000) != WAIT_OBJECT_0) {
        // After 30 seconds the child is ended and waited for, so that it no longer writes to the
        // table or holds the scratch folder.
        TerminateProcess(child.get(), 1);
        WaitForSingleObject(child.get(), INFINITE);
    }
    for (const auto& [key, value] : ReadRecordLines(tablePath)) {
        // One line is enough to count as run; the child's exit code is not looked at.
        table.ran = true;
        if (key == "count") table.count = std::stoi(value);
        if (key == "module") table.moduleName = value;
        if (key == "parameter") table.parameters.push_back(value);
        if (key == "userdomain") table.userDomain = value;
    }
    return table;
}

bool IsParameterTableChild() {
    return !Variable(kTableVariable).empty();
}

int WriteParameterTableOfThisProcess() {
    // Must stay ahead of the calls below that ask for the count and the parameters.
    InitParameters();
    const int count = WindowsParameterCount(nullptr);
    std::ostringstream out;
    out << "count=" << Hex(std::to_string(count)) << "\n";
    out << "module=" << Hex(WindowsParameter(nullptr, 0)) << "\n";
    // Index 0 is the module name written above, so the parameters run from 1 up to and including
    // count.
    for (int i = 1; i <= count; ++i) {
        out << "parameter=" << Hex(WindowsParameter(nullptr, i)) << "\n";
    }
    out << "userdomain=" << Hex(WindowsEnvironmentValue(nullptr, "USERDOMAIN")) << "\n";
    WriteTextFile(Variable(kTableVariable), out.str());
    return 0;
}

std::vector<std::string> Utf8Arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Utf8Of(wide[i]));
    }
    // The array and its strings are one allocation, freed by this single call once the arguments
    // have been copied.
    LocalFree(wide);
    return arguments;
}
