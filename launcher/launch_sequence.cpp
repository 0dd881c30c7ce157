#include "launcher/launch_sequence.h"

#include "host/short_text.h"
#include "launcher/argument_string.h"
#include "launcher/choose_target.h"
#include "launcher/launcher_texts.h"

namespace {

void ShowError(const HostOperations& host, const std::string& text) {
    host.ShowMessageBox(host.context, text, std::string(kErrorCaption), kErrorStyle);
}

}  // namespace

std::string WorkingDirectoryOf(const std::string& currentDirectory, const TextEncoding& encoding) {
    if (EndsWithCharacter(currentDirectory, '\\', encoding)) {
        return currentDirectory;
    }
    return currentDirectory + '\\';
}

void RunLaunchSequence(const HostOperations& host) {
    const std::string workingDirectory =
        WorkingDirectoryOf(host.CurrentDirectory(host.context), host.encoding);

    const std::string markerPath = workingDirectory + std::string(kMarkerFileName);
    if (!host.RegularFileExists(host.context, markerPath)) {
        ShowError(host,
                  CutToShortText(markerPath + std::string(kMarkerMissingSuffix), host.encoding));
        return;
    }

    const std::string target = ChooseTarget(host, workingDirectory);
    if (target.empty()) {
        ShowError(host, std::string(kNoTargetMessage));
        return;
    }

    const std::optional<std::string> arguments = BuildArgumentString(host);
    // Longer than any Windows takes: not even tried, which ends as a failed start does.
    if (!arguments) {
        return;
    }
    host.RunAndWait(host.context, workingDirectory + target, *arguments);
}
