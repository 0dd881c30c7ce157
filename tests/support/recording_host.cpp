#include "tests/support/recording_host.h"

#include <utility>

#include "host/find_environment_value.h"
#include "host/short_text.h"

namespace {

RecordingHost& HostOf(void* context) {
    return *static_cast<RecordingHost*>(context);
}

int ParameterCount(void* context) {
    RecordingHost& host = HostOf(context);
    host.calls.push_back("ParameterCount");
    return ParameterCountOf(host.parameters);
}

std::string Parameter(void* context, int index) {
    RecordingHost& host = HostOf(context);
    host.calls.push_back("Parameter " + std::to_string(index));
    return ParameterOf(host.parameters, index);
}

std::string CurrentDirectory(void* context) {
    RecordingHost& host = HostOf(context);
    host.calls.push_back("CurrentDirectory");
    return host.machine.currentDirectory;
}

bool RegularFileExists(void* context, const std::string& path) {
    RecordingHost& host = HostOf(context);
    host.calls.push_back("RegularFileExists " + path);
    return host.machine.regularFiles.count(path) != 0;
}

bool ImageRunnable(void* context, const std::string& path) {
    RecordingHost& host = HostOf(context);
    host.calls.push_back("ImageRunnable " + path);
    return host.machine.foreignImages.count(path) == 0;
}

std::string EnvironmentValue(void* context, const std::string& name) {
    RecordingHost& host = HostOf(context);
    host.calls.push_back("EnvironmentValue " + name);
    // As the Windows layer does when no block comes: the variable counts as absent.
    if (host.machine.environmentBlockMissing) {
        return std::string();
    }
    const TextEncoding& encoding = host.machine.encoding;
    return FindEnvironmentValue(host.machine.environmentBlock, CutToShortText(name, encoding),
                                encoding);
}

void RunAndWait(void* context, const std::string& path, const std::string& arguments) {
    RecordingHost& host = HostOf(context);
    host.calls.push_back("RunAndWait " + path);
    if (!host.machine.startFails) {
        host.starts.push_back(TargetStart{path, arguments});
    }
}

void ShowMessageBox(void* context, const std::string& text, const std::string& caption,
                    unsigned style) {
    RecordingHost& host = HostOf(context);
    host.calls.push_back("ShowMessageBox " + text);
    host.boxes.push_back(MessageBoxShown{text, caption, style});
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
                          RegularFileExists,
                          ImageRunnable,
                          EnvironmentValue,
                          RunAndWait,
                          ShowMessageBox,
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
