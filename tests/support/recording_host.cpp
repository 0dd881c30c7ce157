#include "tests/support/recording_host.h"

#include <utility>

#include "launcher/launch_sequence.h"
#include "rules/environment_value.h"

namespace {

RecordingHost& HostOf(void* context) {
    return *static_cast<RecordingHost*>(context);
}

void Log(RecordingHost& host, std::string call) {
    host.journal.push_back(call);
    host.calls.push_back(std::move(call));
}

int ParameterCount(void* context) {
    RecordingHost& host = HostOf(context);
    Log(host, "ParameterCount");
    return ParameterCountOf(host.parameters);
}

std::string Parameter(void* context, int index) {
    RecordingHost& host = HostOf(context);
    Log(host, "Parameter " + std::to_string(index));
    return ParameterOf(host.parameters, index);
}

std::string CurrentDirectory(void* context) {
    RecordingHost& host = HostOf(context);
    Log(host, "CurrentDirectory");
    return host.machine.currentDirectory;
}

// Not logged: it asks about the CurrentDirectory answer, and leaves every recorded
// calling order as it was.
unsigned CurrentDirectoryLacking(void* context) {
    return HostOf(context).machine.directoryLackingIn;
}

FileTest RegularFileExists(void* context, const std::string& path) {
    RecordingHost& host = HostOf(context);
    Log(host, "RegularFileExists " + path);
    if (host.machine.regularFiles.count(path) != 0) {
        return FileTest{true, 0, ""};
    }
    const auto failed = host.machine.failedTests.find(path);
    return failed != host.machine.failedTests.end() ? failed->second : FileTest{false, 2, ""};
}

bool ImageRunnable(void* context, const std::string& path) {
    RecordingHost& host = HostOf(context);
    Log(host, "ImageRunnable " + path);
    return host.machine.foreignImages.count(path) == 0;
}

std::string EnvironmentValue(void* context, const std::string& name) {
    RecordingHost& host = HostOf(context);
    Log(host, "EnvironmentValue " + name);
    // As the Windows layer does when no block comes: the variable counts as absent.
    if (host.machine.environmentBlockMissing) {
        return std::string();
    }
    return EnvironmentValueOf(host.machine.environmentBlock, name, host.machine.encoding);
}

RunReport RunAndWait(void* context, const std::string& path, const std::string& arguments) {
    RecordingHost& host = HostOf(context);
    Log(host, "RunAndWait " + path);
    if (host.machine.startFails) {
        return host.machine.failedStart;
    }
    host.starts.push_back(TargetStart{path, arguments});
    return host.machine.finishedRun;
}

RunReport RunElevatedAndWait(void* context, const std::string& path,
                             const std::string& arguments, const std::string& directory) {
    RecordingHost& host = HostOf(context);
    Log(host, "RunElevatedAndWait " + path);
    host.elevatedStarts.push_back(ElevatedStart{path, arguments, directory});
    return host.machine.elevatedRun;
}

void ShowMessageBox(void* context, const std::string& text, const std::string& caption,
                    unsigned style) {
    RecordingHost& host = HostOf(context);
    Log(host, "ShowMessageBox " + text);
    host.boxes.push_back(MessageBoxShown{text, caption, style});
}

void Trace(void* context, const std::string& line) {
    RecordingHost& host = HostOf(context);
    host.trace.push_back(line);
    host.journal.push_back("Trace " + line);
}

}  // namespace

RecordingHost::RecordingHost(ScriptedMachine scripted)
    : machine(std::move(scripted)),
      parameters(
          MakeParameterTable(machine.moduleFileName, machine.commandLine, machine.encoding)) {}

HostOperations RecordingHost::Operations() {
    return HostOperations{this,
                          ParameterCount,
                          Parameter,
                          CurrentDirectory,
                          CurrentDirectoryLacking,
                          RegularFileExists,
                          ImageRunnable,
                          EnvironmentValue,
                          RunAndWait,
                          RunElevatedAndWait,
                          ShowMessageBox,
                          Trace,
                          machine.encoding};
}

std::string EnvironmentBlock(const std::vector<std::string>& entries) {
    std::string block;
    for (const std::string& entry : entries) {
        block.append(entry).append(1, '\0');
    }
    block.append(1, '\0');
    return block;
}

ScriptedMachine ScriptedMachineIn(const std::string& directory,
                                  const std::vector<std::string>& files,
                                  const std::vector<std::string>& entries) {
    ScriptedMachine machine;
    machine.currentDirectory = directory;
    for (const std::string& file : files) {
        machine.regularFiles.insert(directory + "\\" + file);
    }
    machine.environmentBlock = EnvironmentBlock(entries);
    return machine;
}

ScriptedMachine AppMachine(const std::vector<std::string>& files,
                           const std::vector<std::string>& entries) {
    return ScriptedMachineIn("C:\\App", files, entries);
}

std::vector<std::string> ThroughRegularCandidates(const std::string& directory) {
    std::vector<std::string> calls = {"CurrentDirectory"};
    for (const char* name :
         {"ImpTrusk.hrb", "KXServer64.exe", "KXMain64.exe", "KXClient64.exe", "KXMain.exe"}) {
        calls.push_back("RegularFileExists " + directory + "\\" + name);
    }
    return calls;
}

RecordingHost RecordLaunchSequence(ScriptedMachine machine) {
    RecordingHost host(std::move(machine));
    RunLaunchSequence(host.Operations());
    return host;
}
