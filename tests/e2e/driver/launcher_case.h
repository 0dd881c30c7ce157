#pragma once
// The pieces the end-to-end cases are made of: the programs under test, a case
// directory filled with the marker and candidates, one run of the launcher in it, and
// the outcomes the launcher promises, written out from its documented texts.

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/driver/launch.h"
#include "tests/e2e/driver/run_outcome.h"
#include "tests/support/launcher_expectations.h"
#include "tests/windows/windows_test_support.h"

// Windows paths of the programs under test, set once from the suite's command line.
struct SuitePrograms {
    std::string launcher;
    std::string probe;
    std::string crashProgram;
    std::string plantedLibrary;  // a DLL that leaves <its path>.loaded when it is loaded
    // Test-only variants with a safeguard left out (tests/e2e/variants/).
    std::string launcherDefaultDllSearch;
    std::string crashProgramDefaultDllSearch;
    std::string launcherWithoutDefaultDllDirectories;
    // The launcher without the UTF-8 code page setting: it runs in the system's ANSI
    // code page, as the launcher does where Windows does not honour the setting.
    std::string launcherWithoutUtf8;
    // The launcher whose ordinary start answers error 740, as Windows does for a program
    // that asks to run as administrator (Wine never does): it starts the target as
    // administrator instead. Also with the DLL search as Windows sets it, and as on a
    // Windows 7 without SetDefaultDllDirectories.
    std::string launcherElevationRequired;
    std::string launcherElevationRequiredDefaultDllSearch;
    std::string launcherElevationRequiredWithoutDefaultDllDirectories;
    // The probe with a manifest that asks to run as administrator.
    std::string probeRequireAdministrator;
    std::string probeI386;   // the probe built for 32-bit x86
    std::string probeAmd64;  // the probe built for x64
    // Asked whether this Windows starts a program by its short form as the launcher does.
    std::string shortFormStart;
};
SuitePrograms& Programs();

// One file or directory in a case directory, by its bare name.
enum class EntryKind {
    EmptyFile,
    Probe,
    NotAProgram,
    Directory,
    CopyOf,
    DamagedImage,    // the x64 probe with its PE signature damaged
    TruncatedImage,  // the x64 probe cut off inside its PE file header
};
struct DirectoryEntry {
    std::string name;
    EntryKind kind;
    std::string source = {};  // the file copied, for CopyOf
};
DirectoryEntry Marker();                              // the empty marker file ImpTrusk.hrb
DirectoryEntry Probe(const std::string& name);        // a copy of the probe target
DirectoryEntry NotAProgram(const std::string& name);  // a text file
DirectoryEntry Directory(const std::string& name);
DirectoryEntry CopyOf(const std::string& name, const std::string& source);
DirectoryEntry ProbeI386(const std::string& name);   // the probe built for 32-bit x86
DirectoryEntry ProbeAmd64(const std::string& name);  // the probe built for x64
DirectoryEntry DamagedImage(const std::string& name);
DirectoryEntry TruncatedImage(const std::string& name);
// A copy of the planted DLL (SuitePrograms::plantedLibrary) under each of `names`.
std::vector<DirectoryEntry> PlantedLibraries(const std::vector<std::string>& names);

// Of the DLLs planted under `names` in `folders`, those that were loaded (each leaves a
// file beside itself when it is), as "<folder>\<name>".
std::vector<std::string> PlantedLibrariesLoaded(const std::vector<std::string>& folders,
                                                const std::vector<std::string>& names);

// Names and `directory` are UTF-8 (an ASCII name is the same in any code page).
void Fill(const std::string& directory, const std::vector<DirectoryEntry>& entries);

// A scratch directory for one case, and a short path beside it for the probe's record,
// so that the record can be written however long the case's working directory is.
struct CaseDirectory {
    explicit CaseDirectory(const std::string& name);

    ScratchDirectory scratch;
    std::string path;        // the directory the launcher runs in (scratch.path unless changed)
    std::string recordPath;  // outside `path`
};

struct LauncherRun {
    std::string directory;  // the launcher's current directory
    std::string recordPath;
    std::string commandLine = "launcher.exe";
    // Added after the neutral environment and the probe's record path and mark.
    std::vector<std::string> environment;
    std::string program;  // empty: the launcher under test
    // The block holds `environment` alone, nothing of the neutral environment and none of
    // the probe's settings: a probe started then writes probe-record.txt into its current
    // directory, and records no mark.
    bool environmentAlone = false;
    // Every text of the run is UTF-8 and reaches the launcher through the wide calls; the
    // probe's record and the boxes are read as the wide calls give them.
    bool unicode = false;
    StartupRequest startup{};  // the launcher's start-up record
    // Run as the launcher's debugger, so that its trace is read: the raw record holds it,
    // and a row that fails shows it. Not for a run whose program must reach its own filter
    // for unhandled exceptions (the fatal failure report), which a debugger keeps from it.
    bool readTrace = true;
    // Start the launcher inheriting handles, with one inheritable handle for it to hold.
    bool handsInheritableHandle = false;
    unsigned long priorityClass = 0;  // the launcher's, as LaunchRequest has it
};

// Runs the launcher and collects its outcome and the probe's record. `raw`, when
// given, receives the run's whole record (its run time, for one).
RunOutcome RunLauncher(const LauncherRun& run, LaunchRecord* raw = nullptr);

// Runs each of `runs`, a few at a time, and returns their outcomes in the same order;
// `raws`, when given, receives each run's whole record. Each run must have its own
// record path.
std::vector<RunOutcome> RunLaunchers(const std::vector<LauncherRun>& runs,
                                     std::vector<LaunchRecord>* raws = nullptr);

// The rows of a table, each in a case directory of its own, run together.
struct CaseBatch {
    std::vector<std::unique_ptr<CaseDirectory>> places;
    std::vector<LauncherRun> runs;

    // A new case directory holding `contents`, and a plain run of the launcher in it,
    // which the caller may still change.
    LauncherRun& Add(const std::vector<DirectoryEntry>& contents);
    std::vector<RunOutcome> Run(std::vector<LaunchRecord>* raws = nullptr) const;
};

// The value every case hands the probe through the environment; the byte 0xA0 shows
// that the block reaches the target byte for byte. A unicode run hands it the UTF-8
// mark, whose Greek letter no western ANSI code page holds.
extern const std::string kProbeMark;
extern const std::string kUnicodeProbeMark;

// What follows the head when there is no parameter: the six placeholders are removed,
// the blank before each stays.
extern const std::string kNoParameters;

// The argument string for values that hold no "%": the head, then each of the six
// placeholders given way to its parameter, or to nothing, after its blank.
std::string FilledWith(const std::vector<std::string>& parameters);

// `directory` with one backslash at its end, as the launcher builds its paths on it.
std::string WithTrailingBackslash(const std::string& directory);

// The first message for a launcher run in `directory`: the marker's full path and
// " nicht gefunden !", cut to its first 255 characters: bytes of the ANSI code page, or,
// for a unicode run, Unicode characters of the UTF-8 text.
RunOutcome MarkerMissingOutcome(const std::string& directory, bool unicode = false);
// The second message, the same text whichever candidates were tried.
RunOutcome NoTargetOutcome();
// The candidate `name` started from `directory` with `arguments` behind its quoted path.
RunOutcome StartedOutcome(const std::string& directory, const std::string& name,
                          const std::string& arguments, bool unicode = false);

// What a started candidate records when the shell starts it as administrator instead of
// the launcher: what `started` records, but for the one blank the shell puts between the
// quoted path and the arguments where the launcher puts two, and shown as a normal window
// where the launcher was told no show state, since the shell always names one.
RunOutcome AsStartedByTheShell(RunOutcome started);

// The ways a run ends, as a table row names them, and the outcome of each for a run in
// `directory`; `candidate` and `arguments` (behind the argument head) are what a started
// candidate must receive. A failed start shows no box and starts nothing.
// `unicode` as for MarkerMissingOutcome and StartedOutcome.
enum class Ending { MarkerMissing, NoTarget, Started, StartFails, StartedAsAdministrator };
RunOutcome EndingOutcome(Ending ending, const std::string& directory,
                         const std::string& candidate, const std::string& arguments,
                         bool unicode = false);
