#include "launcher/launch_sequence.h"

#include "launcher/argument_string.h"
#include "launcher/choose_target.h"
#include "launcher/file_test_trace.h"
#include "launcher/launcher_texts.h"
#include "launcher/trace_line.h"
#include "launcher/trace_texts.h"
#include "rules/build_command_line.h"
#include "rules/hex_digits.h"
#include "rules/program_path_form.h"
#include "rules/short_text.h"
#include "rules/system_text_insert.h"

namespace {

void ShowError(const HostOperations& host, const std::string& text) {
    Trace(host, kTraceShowingMessage, text);
    host.ShowMessageBox(host.context, text, std::string(kErrorCaption), kErrorStyle);
}

// The very line that RunAndWait hands to Windows, by the same rule: the quoted path and
// two blanks (BuildCommandLine without arguments), then the arguments whole. Only as much
// of the arguments is copied as a line can show, however long they are.
void TraceCommandLine(const HostOperations& host, const std::string& path,
                      std::string_view arguments) {
    const std::string head = BuildCommandLine(path, std::string_view());
    const std::size_t length = head.size() + arguments.size();
    Trace(host,
          std::string(kTraceCommandLineLead) + std::to_string(length) +
              std::string(kTraceCommandLineEnd),
          head + std::string(arguments.substr(0, kTraceValueLimit)), length);
}

// Decimal, and for the large codes that Windows' own failures end a program with
// (0xC0000005 and the like) also in hexadecimal, the form they are documented in.
std::string ExitCodeText(std::uint32_t code) {
    std::string text = std::to_string(code);
    if (code > 0xFFFF) {
        text.append(" (0x").append(HexDigits(code, 8)).append(1, ')');
    }
    return text;
}

// How the outcome lines name the start they report: the ordinary one, or the one as
// administrator that follows a start Windows refused for want of those rights.
// The start as administrator also names each refusal of a form: there any refusal but a
// declined prompt leads on to the next form, so the error is not the length's alone. The
// ordinary start tries the short form only after a refusal for length, which the line of
// the path's length says.
struct StartWording {
    std::string_view failed;
    std::string_view waitFailed;
    std::string_view noProcess;
    std::string_view ended;
    bool namesRefusals;
};
constexpr StartWording kOrdinaryStart{kTraceStartFailed, kTraceWaitFailed, kTraceNoProcess,
                                      kTraceEnded, false};
constexpr StartWording kElevatedStart{kTraceElevatedStartFailed, kTraceElevatedWaitFailed,
                                      kTraceElevatedNoProcess, kTraceElevatedEnded, true};

// The system's text with its "%1" standing for the path Windows was handed.
void TraceError(const HostOperations& host, std::string_view what, std::uint32_t error,
                const std::string& errorText, const std::string& path) {
    const std::string withCode = std::string(what) + ": error " + std::to_string(error);
    if (errorText.empty()) {
        Trace(host, withCode);
    } else {
        Trace(host, withCode, WithInsertFilled(errorText, path));
    }
}

void TraceFailure(const HostOperations& host, std::string_view what, const RunReport& run,
                  const std::string& path) {
    TraceError(host, what, run.error, run.errorText, path);
}

// A path longer than Windows starts a program by: the form it was started by and the
// line that carried it, or why nothing was started and what takes the product instead (a
// folder short enough).
void TracePathForm(const HostOperations& host, const RunReport& run, const StartWording& start,
                   const std::string& path, const std::string& target,
                   std::string_view arguments) {
    const std::string length = std::string(kTracePathLengthLead) + std::to_string(run.pathLength) +
                               std::string(kTracePathLengthMiddle) +
                               std::to_string(kLongestAnsiPath) + std::string(kTracePathLengthEnd);
    if (start.namesRefusals && run.wholePathError != 0) {
        TraceError(host, kTraceShellRefusedWholePath, run.wholePathError, run.wholePathErrorText,
                   path);
        if (run.pathTooLong && !run.shortFormNamesAnother && !run.shortForm.empty()) {
            TraceError(host, kTraceShellRefusedShortForm, run.error, run.errorText,
                       run.shortForm);
        }
    }
    if (run.shortFormNamesAnother) {
        Trace(host, std::string(kTraceNoFormLead) + length + std::string(kTraceShortFormNamesAnother),
              run.shortForm);
    } else if (run.pathTooLong) {
        Trace(host, std::string(kTraceNoFormLead) + length + std::string(kTraceNoFormMiddle) +
                        std::to_string(LongestFolderFor(target.size())) +
                        std::string(kTraceNoFormEnd));
    } else if (!run.shortForm.empty()) {
        Trace(host, length + std::string(kTraceShortForm), run.shortForm);
        TraceCommandLine(host, run.shortForm, arguments);
    }
}

// What became of the start; the launcher goes on the same way whatever it was.
void TraceRun(const HostOperations& host, const RunReport& run, const StartWording& start,
              const std::string& path, const std::string& target, std::string_view arguments) {
    if (run.wideLine) {
        Trace(host, std::string(kTraceWideLineLead) + std::to_string(kLongestAnsiCallLine) +
                        std::string(kTraceWideLineEnd));
    }
    if (run.lineTooLong) {
        Trace(host, std::string(kTraceLineTooLong) + std::to_string(kLongestWindowsLine) +
                        std::string(kTraceLineTooLongEnd));
        return;
    }
    TracePathForm(host, run, start, path, target, arguments);
    if (run.pathTooLong) {
        return;
    }
    if (!run.started) {
        TraceFailure(host, start.failed, run, path);
    } else if (run.noProcess) {
        Trace(host, start.noProcess);
    } else if (!run.ended) {
        TraceFailure(host, start.waitFailed, run, path);
    } else {
        Trace(host, std::string(start.ended) + ExitCodeText(run.exitCode));
    }
}

// The one start that is tried twice: a program that asks for administrator rights, which
// Windows will not start from a program running as the user (the launcher), is started
// again as administrator, the way a shortcut straight to it would start it: through the
// Windows prompt. Every other failure stays a failed start, and so does a second start
// that fails or is declined; no start is tried a third time.
void StartTarget(const HostOperations& host, const std::string& workingDirectory,
                 const std::string& target, const std::string& arguments) {
    const std::string path = workingDirectory + target;
    const RunReport run = host.RunAndWait(host.context, path, arguments);
    TraceRun(host, run, kOrdinaryStart, path, target, arguments);
    if (run.started || run.error != kErrorElevationRequired) {
        return;
    }
    Trace(host, kTraceStartingElevated);
    TraceRun(host, host.RunElevatedAndWait(host.context, path, arguments, workingDirectory),
             kElevatedStart, path, target, arguments);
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
    Trace(host, kTraceWorkingDirectory, workingDirectory);

    const std::string markerPath = workingDirectory + std::string(kMarkerFileName);
    const std::string firstMessage =
        CutToShortText(markerPath + std::string(kMarkerMissingSuffix), host.encoding);
    // A "?" stands in the name for what the code page lacks: the path names no folder, and
    // certainly not one whose name merely looks alike.
    const unsigned lacking = host.CurrentDirectoryLacking(host.context);
    if (lacking != 0) {
        Trace(host, std::string(kTraceFolderLacksLead) + std::to_string(lacking) +
                        std::string(kTraceFolderLacksEnd));
        ShowError(host, firstMessage);
        return;
    }
    const FileTest marker = host.RegularFileExists(host.context, markerPath);
    if (!marker.exists) {
        TraceNotTaken(host, kTraceMarkerMissing, kTraceMarkerNotTested, marker, markerPath);
        ShowError(host, firstMessage);
        return;
    }
    Trace(host, kTraceMarkerFound, markerPath);

    const std::string target = ChooseTarget(host, workingDirectory);
    if (target.empty()) {
        Trace(host, kTraceNoCandidate);
        ShowError(host, std::string(kNoTargetMessage));
        return;
    }
    const std::string path = workingDirectory + target;
    Trace(host, kTraceChosen, path);

    const std::optional<std::string> arguments = BuildArgumentString(host);
    // Longer than any Windows takes: not even tried, which ends as a failed start does.
    if (!arguments) {
        Trace(host, std::string(kTraceTooLongLead) + std::to_string(kLongestArgumentString) +
                        std::string(kTraceTooLongEnd));
        return;
    }
    TraceCommandLine(host, path, *arguments);
    StartTarget(host, workingDirectory, target, *arguments);
}
