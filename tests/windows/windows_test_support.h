#pragma once
// Fixtures for the tests that run against the real Windows API: scratch directories,
// the probe target and its record, and a child run of this test program that reports
// the parameter table it built from a crafted command line.

#include <string>
#include <vector>

// A fresh directory under the temporary directory, removed with all it holds: never one
// that existed before, whatever an earlier process left there. Paths here
// and in WriteTextFile are UTF-8 and reach Windows through the wide calls, so a directory
// may hold any character; an ASCII path is the same in both.
struct ScratchDirectory {
    explicit ScratchDirectory(const std::string& name);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string path;  // no trailing backslash
};

// Enters `directory` for the scope's life and goes back afterwards.
struct CurrentDirectoryScope {
    explicit CurrentDirectoryScope(const std::string& directory);
    ~CurrentDirectoryScope();
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

    std::string previous;
};

void WriteTextFile(const std::string& path, const std::string& content);

// Makes `base` where it is missing, and nested directories below it so that the deepest one's path has exactly
// `length` bytes, and returns that path.
std::string MakeDirectoryOfLength(const std::string& base, std::size_t length);

// Makes `base` where it is missing, and nested directories below it so that the deepest one's path has exactly
// `length` UTF-16 units, as Windows counts it, and returns that path. The names are
// `letter` (one UTF-8 character of the BMP, one unit) repeated, at most 80 units each;
// they are made through the extended-length form, so at any length. `base` and the
// result are UTF-8.
std::string MakeDeepDirectory(const std::string& base, std::size_t length,
                              const std::string& letter = "d");

// UTF-8 `path` in the extended-length form the wide calls take at any length.
std::wstring ExtendedLengthPathOf(const std::string& path);

// The whole content of the file at UTF-8 `path` (any length); empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

// The length of UTF-8 `text` in UTF-16 units.
std::size_t Utf16Length(const std::string& text);

// The short (8.3) form of the existing file or folder `path` as Windows gives it, in
// UTF-8; empty when it gives none.
std::string ShortPathOfFile(const std::string& path);
// The long form Windows gives back for the short form `shortPath` (UTF-8): the file it
// names; empty when it gives none.
std::string LongPathOfFile(const std::string& shortPath);

// Whether this Windows starts a program at UTF-8 `path`, a path too long for the ANSI
// calls, as the launcher would start it there (by its whole path, else its short form):
// asked of short_form_start.exe, which makes that very start of a harmless program in the
// same folder under a name of the same length. It runs in the UTF-8 code page as the
// launcher does and is built for the same machine (under Wine a 32-bit process is refused
// once the whole path is too long, a 64-bit one is not). The program is the one
// SetShortFormStartProgram named, else short_form_start.exe beside this program.
bool StartsByShortForm(const std::string& path);
void SetShortFormStartProgram(const std::string& program);

std::string ThisModuleFileName();
// This program's command line as Windows holds it, split as CommandLineToArgvW splits
// it, each argument in UTF-8.
std::vector<std::string> Utf8Arguments();
// The same, whole in UTF-16, for a program that may lie in a folder of any name and length.
std::wstring ThisModuleFileNameWide();

// The system's own text for a Windows error code as FormatMessageA gives it, without the
// line end at its close: what a report of that error must show. Empty when it has none.
std::string SystemTextOf(unsigned long code);
std::string ProbeTargetPath();  // probe_target.exe beside this test program

// Sets the probe's instructions in this process's environment, which a started probe
// inherits, and removes any old record; restores the environment afterwards.
struct ProbeSettings {
    ProbeSettings(const std::string& recordPath, const std::string& mark, int sleepMilliseconds,
                  int exitCode);
    ~ProbeSettings();
    ProbeSettings(const ProbeSettings&) = delete;
    ProbeSettings& operator=(const ProbeSettings&) = delete;
};

// What the probe's start-up information said about how to show it, as it recorded it:
// numbers in decimal, and a value empty where the flag that gives it a meaning is unset.
// The defaults are what a start with a zeroed start-up record gives.
struct ProbeStartup {
    std::string flags = "0";
    std::string showWindow{};
    std::string title{};  // the link name or the application id
    std::string hotKey{};
    std::string monitor{};
    std::string showCommand = "10";  // the nCmdShow it was given: SW_SHOWDEFAULT
    std::string windowState{};       // how its window came up, when it showed one

    bool operator==(const ProbeStartup&) const = default;
};

struct ProbeRecord {
    bool found = false;
    std::string commandLine;
    std::string currentDirectory;
    std::string mark;
    ProbeStartup startup{};
    // Whether it holds the handle its starter's starter made inheritable (empty when it
    // was handed none): "inherited", "not inheritable" or "not open".
    std::string inheritedHandle{};
    // Its priority class as GetPriorityClass answers it, in decimal (32: normal). Not
    // compared with the other values: only the rows about it look at it.
    std::string priorityClass{};
};

// Which of the probe's two records of the same values to read: as its ANSI calls gave
// them (bytes of its ANSI code page), or as its wide calls gave them, in UTF-8.
enum class ProbeText { Ansi, Wide };

ProbeRecord ReadProbeRecord(const std::string& path, ProbeText text = ProbeText::Ansi);

// What a child run of this program built from its command line.
struct ChildTable {
    bool ran = false;
    int count = 0;
    std::string moduleName;               // Parameter(0)
    std::vector<std::string> parameters;  // Parameter(1..count)
    std::string userDomain;               // EnvironmentValue("USERDOMAIN")
};

// Starts this program with exactly `commandLine` and `leadingEntries` at the front of
// its environment block, and reads back what it reported.
ChildTable RunChild(const std::string& commandLine, const std::vector<std::string>& leadingEntries);

bool IsParameterTableChild();
int WriteParameterTableOfThisProcess();
