#pragma once
// A host that answers from a small scripted machine and logs every call it receives,
// so a test can check the calling order as well as what reached RunAndWait and the
// message box. Trace lines are logged apart from the calls, and together with them in
// the journal, so a test can see which answer each line follows.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/host_operations.h"
#include "rules/parameter_table.h"

struct ScriptedMachine {
    std::string currentDirectory;
    // What CurrentDirectoryLacking answers: the code page that lacks a character of the
    // directory's name, 0 for none.
    unsigned directoryLackingIn = 0;
    std::set<std::string> regularFiles;  // whole paths that exist and are no directory
    // Whole paths whose test fails for another reason than that nothing is there: what
    // RegularFileExists answers for them. Every other path that is no regular file
    // answers ERROR_FILE_NOT_FOUND without a text.
    std::map<std::string, FileTest> failedTests;
    // Whole paths of program images for a machine this Windows cannot run.
    std::set<std::string> foreignImages;
    std::string environmentBlock = std::string(1, '\0');
    std::string commandLine = "launcher";
    bool environmentBlockMissing = false;  // the platform hands over no block at all
    std::string moduleFileName = "C:\\Tools\\launcher.exe";  // empty: the query failed
    bool startFails = false;  // RunAndWait returns at once and starts nothing
    // What RunAndWait reports: `failedStart` when the start fails, else `finishedRun`.
    RunReport failedStart{false, false, 0, 193, "%1 is not a valid Win32 application."};
    RunReport finishedRun{true, true, 0, 0, ""};
    // What RunElevatedAndWait reports (it is asked only after a failed start).
    RunReport elevatedRun{true, true, 0, 0, ""};
    TextEncoding encoding = kSingleByteText;  // of every text above
};

struct MessageBoxShown {
    std::string text;
    std::string caption;
    unsigned style;
};

struct TargetStart {
    std::string path;
    std::string arguments;
};

struct ElevatedStart {
    std::string path;
    std::string arguments;
    std::string directory;
};

struct RecordingHost {
    explicit RecordingHost(ScriptedMachine scripted);

    // The record whose operations answer from `machine` and log into this host.
    HostOperations Operations();

    ScriptedMachine machine;
    ParameterTable parameters;
    std::vector<std::string> calls;  // "Name" or "Name argument", in calling order; no Trace
    std::vector<std::string> trace;    // the lines handed to Trace
    std::vector<std::string> journal;  // the calls and "Trace line", in calling order
    std::vector<MessageBoxShown> boxes;
    std::vector<TargetStart> starts;  // targets that did start; a failed start adds none
    // Every RunElevatedAndWait, whatever it reports.
    std::vector<ElevatedStart> elevatedStarts;
};

// An environment block from its entries: each followed by a zero, then one more zero.
std::string EnvironmentBlock(const std::vector<std::string>& entries);

// A machine whose current directory is `directory`, holding the bare file names `files`
// there, with the environment `entries`.
ScriptedMachine ScriptedMachineIn(const std::string& directory,
                                  const std::vector<std::string>& files,
                                  const std::vector<std::string>& entries = {});

// The machine of most tests: `files` in C:\App, the environment `entries`.
ScriptedMachine AppMachine(const std::vector<std::string>& files,
                           const std::vector<std::string>& entries = {});

// The calls that begin every run that gets as far as the last regular candidate:
// CurrentDirectory, then the tests of the marker and of the four regular candidates in
// `directory`, in order.
std::vector<std::string> ThroughRegularCandidates(const std::string& directory);

// The launch sequence run once against a recording host on `machine`.
RecordingHost RecordLaunchSequence(ScriptedMachine machine);
