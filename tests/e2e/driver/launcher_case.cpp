#include "tests/e2e/driver/launcher_case.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "host/windows/windows_api.h"
#include "tests/support/launcher_expectations.h"
#include "tests/support/wide_text.h"
#include "tests/support/wine_under_load.h"

const std::string kProbeMark = "e2e mark \xA0 42";
const std::string kUnicodeProbeMark = "e2e mark \xCF\x89 42";  // U+03C9
const std::string kNoParameters = "      ";

namespace {

MessageBoxRecord ErrorBox(const std::string& text) {
    return MessageBoxRecord{"Fehler !", text, BoxIcon::Error, {BoxButton{IDOK, "OK"}}, false};
}

// The first `count` Unicode characters of UTF-8 `text`, counted on its UTF-16 form: a
// surrogate pair is one character.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    const std::wstring wide = Widen(text);
    std::size_t units = 0;
    for (std::size_t seen = 0; seen < count && units < wide.size(); ++seen) {
        const bool pair = wide[units] >= 0xD800 && wide[units] <= 0xDBFF;
        units += pair ? 2 : 1;
    }
    return Utf8Of(std::wstring_view(wide).substr(0, units));
}

std::string ReadBinaryFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A program's bytes with its PE signature damaged, or cut off inside its file header,
// before the machine is whole.
std::string DamagedCopy(std::string bytes, bool truncated) {
    if (bytes.size() < 0x40) {
        ADD_FAILURE() << "no program to damage";
        return bytes;
    }
    const std::size_t header = static_cast<unsigned char>(bytes[0x3C]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(bytes[0x3D]))
                                   << 8;
    if (truncated) {
        return bytes.substr(0, header + 5);
    }
    bytes[header + 1] = 'X';
    return bytes;
}

}  // namespace

SuitePrograms& Programs() {
    static SuitePrograms programs;
    return programs;
}

DirectoryEntry Marker() {
    return DirectoryEntry{"ImpTrusk.hrb", EntryKind::EmptyFile};
}

DirectoryEntry Probe(const std::string& name) {
    return DirectoryEntry{name, EntryKind::Probe};
}

DirectoryEntry NotAProgram(const std::string& name) {
    return DirectoryEntry{name, EntryKind::NotAProgram};
}

DirectoryEntry Directory(const std::string& name) {
    return DirectoryEntry{name, EntryKind::Directory};
}

DirectoryEntry CopyOf(const std::string& name, const std::string& source) {
    return DirectoryEntry{name, EntryKind::CopyOf, source};
}

DirectoryEntry ProbeI386(const std::string& name) {
    return CopyOf(name, Programs().probeI386);
}

DirectoryEntry ProbeAmd64(const std::string& name) {
    return CopyOf(name, Programs().probeAmd64);
}

DirectoryEntry DamagedImage(const std::string& name) {
    return DirectoryEntry{name, EntryKind::DamagedImage};
}

DirectoryEntry TruncatedImage(const std::string& name) {
    return DirectoryEntry{name, EntryKind::TruncatedImage};
}

// Extended-length paths, so that a folder deeper than the ANSI limit fills on any Windows.
std::vector<DirectoryEntry> PlantedLibraries(const std::vector<std::string>& names) {
    std::vector<DirectoryEntry> entries;
    for (const std::string& name : names) {
        entries.push_back(CopyOf(name, Programs().plantedLibrary));
    }
    return entries;
}

std::vector<std::string> PlantedLibrariesLoaded(const std::vector<std::string>& folders,
                                                const std::vector<std::string>& names) {
    std::vector<std::string> loaded;
    for (const std::string& folder : folders) {
        for (const std::string& name : names) {
            const std::string path = folder + "\\" + name;
            if (GetFileAttributesA((path + ".loaded").c_str()) != INVALID_FILE_ATTRIBUTES) {
                loaded.push_back(path);
            }
        }
    }
    return loaded;
}

void Fill(const std::string& directory, const std::vector<DirectoryEntry>& entries) {
    for (const DirectoryEntry& entry : entries) {
        const std::string path = directory + "\\" + entry.name;
        switch (entry.kind) {
        case EntryKind::DamagedImage:
            WriteTextFile(path, DamagedCopy(ReadBinaryFile(Programs().probeAmd64), false));
            break;
        case EntryKind::TruncatedImage:
            WriteTextFile(path, DamagedCopy(ReadBinaryFile(Programs().probeAmd64), true));
            break;
        case EntryKind::EmptyFile:
            WriteTextFile(path, "");
            break;
        case EntryKind::Probe:
            ASSERT_TRUE(CopyFileW(Widen(Programs().probe).c_str(),
                                  ExtendedLengthPathOf(path).c_str(), FALSE))
                << "cannot copy the probe to " << path;
            break;
        case EntryKind::NotAProgram:
            WriteTextFile(path, "This file is no program.\r\n");
            break;
        case EntryKind::Directory:
            ASSERT_TRUE(CreateDirectoryW(ExtendedLengthPathOf(path).c_str(), nullptr))
                << "cannot make " << path;
            break;
        case EntryKind::CopyOf:
            ASSERT_TRUE(CopyFileW(ExtendedLengthPathOf(entry.source).c_str(),
                                  ExtendedLengthPathOf(path).c_str(), FALSE))
                << "cannot copy " << entry.source << " to " << path;
            break;
        }
    }
}

CaseDirectory::CaseDirectory(const std::string& name)
    : scratch(name),
      path(scratch.path),
      recordPath(scratch.path.substr(0, scratch.path.rfind('\\')) + "\\record.txt") {}

namespace {

RunOutcome RunLauncherOnce(const LauncherRun& run, LaunchRecord& record) {
    DeleteFileA(run.recordPath.c_str());
    LaunchRequest request{run.program.empty() ? Programs().launcher : run.program,
                          run.commandLine, run.directory, {}, run.unicode, run.startup};
    request.readDebugStrings = run.readTrace;
    request.handsInheritableHandle = run.handsInheritableHandle;
    request.priorityClass = run.priorityClass;
    if (!run.environmentAlone) {
        request.environment = NeutralEnvironment(run.unicode);
        request.environment.push_back("PROBE_RECORD=" + run.recordPath);
        request.environment.push_back("PROBE_MARK=" +
                                      (run.unicode ? kUnicodeProbeMark : kProbeMark));
    }
    request.environment.insert(request.environment.end(), run.environment.begin(),
                               run.environment.end());
    record = Launch(request);
    EXPECT_TRUE(record.started) << "Windows could not start " << request.program << " in "
                                << run.directory << ": error " << record.startError;
    return RunOutcome{record.ended, record.exitCode, record.boxes,
                      ReadProbeRecord(run.recordPath,
                                      run.unicode ? ProbeText::Wide : ProbeText::Ansi),
                      record.programsStarted, record.debugStrings};
}

// The exit code a probe started in `run` ends with, as its environment tells it.
unsigned long ProbeExitCodeOf(const LauncherRun& run) {
    const std::string name = "PROBE_EXIT_CODE=";
    unsigned long code = 0;
    for (const std::string& entry : run.environment) {
        if (entry.rfind(name, 0) == 0) {
            code = static_cast<unsigned long>(
                static_cast<std::uint32_t>(std::strtol(entry.c_str() + name.size(), nullptr, 10)));
        }
    }
    return code;
}

// Whether the file the trace names as chosen holds one of the probes, byte for byte.
bool ChoseAProbe(const std::vector<std::string>& trace) {
    const std::string chosen = ChosenTarget(trace);
    if (chosen.empty()) {
        return false;
    }
    const SuitePrograms& programs = Programs();
    const std::string bytes = ReadBinaryFile(chosen);
    for (const std::string* probe : {&programs.probe, &programs.probeI386, &programs.probeAmd64,
                                     &programs.probeRequireAdministrator}) {
        if (!probe->empty() && !bytes.empty() && ReadBinaryFile(*probe) == bytes) {
            return true;
        }
    }
    return false;
}

// Whether the chosen file is a probe matters only where no probe recorded.
std::string WineFailureOf(const RunOutcome& outcome, const LauncherRun& run) {
    const bool probe = !outcome.target.found && ChoseAProbe(outcome.trace);
    return WineFailureUnderLoad(TracedRun{outcome.trace, run.readTrace, outcome.exitCode,
                                          outcome.target.found, probe, ProbeExitCodeOf(run)});
}

}  // namespace

// A run that Wine failed under load, as its trace shows, runs once more; the driver says
// so, and says so too where the second run shows the same, which load does not explain.
RunOutcome RunLauncher(const LauncherRun& run, LaunchRecord* raw) {
    LaunchRecord record;
    RunOutcome outcome = RunLauncherOnce(run, record);
    if (const std::string why = WineFailureOf(outcome, run); !why.empty()) {
        std::fprintf(stderr, "e2e driver: a run in %s failed by Wine's fault, as Wine fails "
                             "under load: %s; running it once more\n",
                     run.directory.c_str(), why.c_str());
        outcome = RunLauncherOnce(run, record);
        if (const std::string again = WineFailureOf(outcome, run); !again.empty()) {
            std::fprintf(stderr, "e2e driver: the run in %s failed the same way again, which "
                                 "load does not explain: %s\n",
                         run.directory.c_str(), again.c_str());
        }
    }
    if (raw != nullptr) {
        *raw = record;
    }
    return outcome;
}

std::vector<RunOutcome> RunLaunchers(const std::vector<LauncherRun>& runs,
                                     std::vector<LaunchRecord>* raws) {
    // Enough to overlap the seconds Wine takes to end a process that showed a box.
    constexpr int kWorkers = 8;
    std::vector<RunOutcome> outcomes(runs.size());
    if (raws != nullptr) {
        raws->assign(runs.size(), LaunchRecord{});
    }
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i) {
        workers.emplace_back([&] {
            for (std::size_t run = next++; run < runs.size(); run = next++) {
                outcomes[run] = RunLauncher(runs[run], raws != nullptr ? &(*raws)[run] : nullptr);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return outcomes;
}

LauncherRun& CaseBatch::Add(const std::vector<DirectoryEntry>& contents) {
    places.push_back(std::make_unique<CaseDirectory>("case"));
    Fill(places.back()->path, contents);
    LauncherRun run;
    run.directory = places.back()->path;
    run.recordPath = places.back()->recordPath;
    runs.push_back(run);
    return runs.back();
}

std::vector<RunOutcome> CaseBatch::Run(std::vector<LaunchRecord>* raws) const {
    return RunLaunchers(runs, raws);
}

std::string FilledWith(const std::vector<std::string>& parameters) {
    std::string arguments = kArgumentHead;
    for (std::size_t i = 0; i < 6; ++i) {
        arguments += " " + (i < parameters.size() ? parameters[i] : std::string());
    }
    return arguments;
}

std::string WithTrailingBackslash(const std::string& directory) {
    return !directory.empty() && directory.back() == '\\' ? directory : directory + "\\";
}

RunOutcome MarkerMissingOutcome(const std::string& directory, bool unicode) {
    const std::string text = WithTrailingBackslash(directory) + "ImpTrusk.hrb nicht gefunden !";
    const std::string shown = unicode ? FirstCharacters(text, 255) : text.substr(0, 255);
    return RunOutcome{true, 0, {ErrorBox(shown)}, ProbeRecord{}};
}

RunOutcome NoTargetOutcome() {
    return RunOutcome{true, 0, {ErrorBox("Kann die KXMain.EXE nicht finden !")}, ProbeRecord{}};
}

RunOutcome StartedOutcome(const std::string& directory, const std::string& name,
                          const std::string& arguments, bool unicode) {
    const std::string commandLine =
        "\"" + WithTrailingBackslash(directory) + name + "\"  " + arguments;
    return RunOutcome{true, 0, {},
                      ProbeRecord{true, commandLine, directory,
                                  unicode ? kUnicodeProbeMark : kProbeMark}};
}

RunOutcome AsStartedByTheShell(RunOutcome started) {
    std::string& line = started.target.commandLine;
    const std::size_t pathEnd = line.find("\"  ", 1);
    EXPECT_NE(pathEnd, std::string::npos) << "no quoted path in " << Escaped(line);
    if (pathEnd != std::string::npos) {
        line.erase(pathEnd + 1, 1);
    }
    ProbeStartup& startup = started.target.startup;
    if (startup.showWindow.empty()) {
        startup.flags = std::to_string(std::stoul(startup.flags) | STARTF_USESHOWWINDOW);
        startup.showWindow = startup.showCommand = std::to_string(SW_SHOWNORMAL);
    }
    return started;
}

RunOutcome EndingOutcome(Ending ending, const std::string& directory,
                         const std::string& candidate, const std::string& arguments,
                         bool unicode) {
    switch (ending) {
    case Ending::MarkerMissing:
        return MarkerMissingOutcome(directory, unicode);
    case Ending::NoTarget:
        return NoTargetOutcome();
    case Ending::StartFails:
        return RunOutcome{true, 0, {}, ProbeRecord{}};
    case Ending::StartedAsAdministrator:
        return AsStartedByTheShell(
            StartedOutcome(directory, candidate, kArgumentHead + arguments, unicode));
    case Ending::Started:
        break;
    }
    return StartedOutcome(directory, candidate, kArgumentHead + arguments, unicode);
}
