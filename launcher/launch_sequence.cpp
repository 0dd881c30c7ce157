#include "launcher/launch_sequence.h"

#include "host/build_command_line.h"
#include "host/program_path_form.h"
#include "host/short_text.h"
#include "host/system_text_insert.h"
#include "launcher/argument_string.h"
#include "launcher/choose_target.h"
#include "launcher/file_test_trace.h"
#include "launcher/launcher_texts.h"
#include "launcher/trace.h"

namespace {

void ShowError(const HostOperations& host, const std::string& text) {
    Trace(host, "showing the message", text);
    host.ShowMessageBox(host.context, text, std::string(kErrorCaption), kErrorStyle);
}

// The very line that RunAndWait hands to Windows, by the same rule: the quoted path and
// two blanks (BuildCommandLine without arguments), then the arguments whole. Only as much
// of the arguments is copied as a line can show, however long they are.
void TraceCommandLine(const HostOperations& host, const std::string& path,
                      std::string_view arguments) {
    const std::string head = BuildCommandLine(path, std::string_view());
    const std::size_t length = head.size() + arguments.size();
    Trace(host, "command line (" + std::to_string(length) + " bytes)",
          head + std::string(arguments.substr(0, kTraceValueLimit)), length);
}

// Decimal, and for the large codes that Windows' own failures end a program with
// (0xC0000005 and the like) also in hexadecimal, the form they are documented in.
std::string ExitCodeText(std::uint32_t code) {
    std::string text = std::to_string(code);
    if (code > 0xFFFF) {
        static const char kDigits[] = "0123456789ABCDEF";
        text += " (0x";
        for (int shift = 28; shift >= 0; shift -= 4) {
            text += kDigits[(code >> shift) & 0xF];
        }
        text += ')';
    }
    return text;
}

// The system's text with its "%1" standing for the program's path.
void TraceFailure(const HostOperations& host, const std::string& what, const RunReport& run,
                  const std::string& path) {
    const std::string withCode = what + ": error " + std::to_string(run.error);
    if (run.errorText.empty()) {
        Trace(host, withCode);
    } else {
        Trace(host, withCode, WithInsertFilled(run.errorText, path));
    }
}

// A path longer than Windows starts a program by: the form it was started by, or why
// nothing was started and what takes the product instead (a folder short enough).
void TracePathForm(const HostOperations& host, const RunReport& run, const std::string& target) {
    const std::string length = "the path has " + std::to_string(run.pathLength) +
                               " characters, more than the " + std::to_string(kLongestAnsiPath) +
                               " this Windows starts a program by";
    if (run.pathTooLong) {
        Trace(host, "not started: " + length +
                        ", and the file has no short form within that; a product folder of at "
                        "most " +
                        std::to_string(LongestFolderFor(target.size())) +
                        " characters takes it");
    } else if (!run.shortForm.empty()) {
        Trace(host, length + ", so it is started by its short form", run.shortForm);
    }
}

// What became of the start; the launcher goes on the same way whatever it was.
void TraceRun(const HostOperations& host, const RunReport& run, const std::string& path,
              const std::string& target) {
    TracePathForm(host, run, target);
    if (run.pathTooLong) {
        return;
    }
    if (!run.started) {
        TraceFailure(host, "start failed", run, path);
    } else if (!run.ended) {
        TraceFailure(host, "target started, but waiting for its end failed", run, path);
    } else {
        Trace(host, "target started and ended with exit code " + ExitCodeText(run.exitCode));
    }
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
    Trace(host, "working directory", workingDirectory);

    const std::string markerPath = workingDirectory + std::string(kMarkerFileName);
    const FileTest marker = host.RegularFileExists(host.context, markerPath);
    if (!marker.exists) {
        TraceNotTaken(host, "marker", marker, markerPath);
        ShowError(host,
                  CutToShortText(markerPath + std::string(kMarkerMissingSuffix), host.encoding));
        return;
    }
    Trace(host, "marker found", markerPath);

    const std::string target = ChooseTarget(host, workingDirectory);
    if (target.empty()) {
        Trace(host, "no candidate found");
        ShowError(host, std::string(kNoTargetMessage));
        return;
    }
    const std::string path = workingDirectory + target;
    Trace(host, "chosen", path);

    const std::optional<std::string> arguments = BuildArgumentString(host);
    // Longer than any Windows takes: not even tried, which ends as a failed start does.
    if (!arguments) {
        Trace(host, "not started: the argument string would be longer than " +
                        std::to_string(kLongestArgumentString) +
                        " bytes, more than any Windows takes");
        return;
    }
    TraceCommandLine(host, path, *arguments);
    TraceRun(host, host.RunAndWait(host.context, path, *arguments), path, target);
}
