#include "launcher/launch_sequence.h"

#include "host/build_command_line.h"
#include "host/short_text.h"
#include "launcher/argument_string.h"
#include "launcher/choose_target.h"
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

// How the outcome lines name the start they report: the ordinary one, or the one as
// administrator that follows a start Windows refused for want of those rights.
struct StartWording {
    std::string_view started;  // "<started> and ended with exit code N"
    std::string_view failed;   // "<failed>: error N"
};
constexpr StartWording kOrdinaryStart{"target started", "start failed"};
constexpr StartWording kElevatedStart{"target started as administrator",
                                      "start as administrator failed"};

void TraceFailure(const HostOperations& host, const std::string& what, const RunReport& run) {
    const std::string withCode = what + ": error " + std::to_string(run.error);
    if (run.errorText.empty()) {
        Trace(host, withCode);
    } else {
        Trace(host, withCode, run.errorText);
    }
}

// What became of the start; the launcher goes on the same way whatever it was.
void TraceRun(const HostOperations& host, const RunReport& run, const StartWording& start) {
    const std::string started(start.started);
    if (!run.started) {
        TraceFailure(host, std::string(start.failed), run);
    } else if (run.noProcess) {
        Trace(host, started + ", but Windows gave no process to wait for");
    } else if (!run.ended) {
        TraceFailure(host, started + ", but waiting for its end failed", run);
    } else {
        Trace(host, started + " and ended with exit code " + ExitCodeText(run.exitCode));
    }
}

// The one start that is tried twice: a program that asks for administrator rights, which
// Windows will not start from a program running as the user (the launcher), is started
// again as administrator, the way a shortcut straight to it would start it: through the
// Windows prompt. Every other failure stays a failed start, and so does a second start
// that fails or is declined; no start is tried a third time.
void StartTarget(const HostOperations& host, const std::string& workingDirectory,
                 const std::string& path, const std::string& arguments) {
    const RunReport run = host.RunAndWait(host.context, path, arguments);
    TraceRun(host, run, kOrdinaryStart);
    if (run.started || run.error != kErrorElevationRequired) {
        return;
    }
    Trace(host, "the target asks for administrator rights: starting it as administrator, "
                "through the Windows prompt");
    TraceRun(host, host.RunElevatedAndWait(host.context, path, arguments, workingDirectory),
             kElevatedStart);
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
    const bool markerFound = host.RegularFileExists(host.context, markerPath);
    Trace(host, markerFound ? "marker found" : "marker missing", markerPath);
    if (!markerFound) {
        ShowError(host,
                  CutToShortText(markerPath + std::string(kMarkerMissingSuffix), host.encoding));
        return;
    }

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
    StartTarget(host, workingDirectory, path, *arguments);
}
