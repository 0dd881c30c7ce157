// RunAndWait: starts the program with the launcher's environment and current directory,
// inheriting no handle, shown the way the launcher itself was asked to show its program,
// waits for it without a time limit and closes both handles. A start that fails returns
// at once and shows nothing. What Windows answered goes back in the report: the error
// and its text when the start or the wait failed, else the program's exit code. A path
// too long for Windows to start a program by is started by the form it takes
// (program_path_form.h). A line longer than Windows holds is refused before any start.

#include "host/windows/create_target_process.h"
#include "host/windows/owned_handle.h"
#include "host/windows/program_path_form.h"
#include "host/windows/started_process.h"
#include "host/windows/startup_record.h"
#include "host/windows/wide_path.h"
#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"
#include "rules/build_command_line.h"
#include "rules/program_path_form.h"

namespace {

struct ProcessStart {
    const std::string& arguments;
    PROCESS_INFORMATION process{};
    bool wideLine = false;  // the last form's line was past what the ANSI call carries
};

// The wide call: `commandLine` converted as the ANSI call converts it, in `directory`
// (the launcher's own where null), and `program`, where not empty, named to Windows in its
// extended-length form as well, so Windows opens that very file and makes no long name of
// it again: Wine 8 does for a short form, cuts that name at 260 characters and refuses
// the start (error 123).
bool CreateByWideCall(const std::string& program, const std::string& commandLine,
                      const char* directory, PROCESS_INFORMATION& process) {
    STARTUPINFOW startup = TargetStartupInfoWide();
    std::wstring wideLine = WideAsAnsiCallsConvert(commandLine);
    const std::wstring wideDirectory = WideAsAnsiCallsConvert(directory ? directory : "");
    const std::wstring named =
        program.empty() ? std::wstring() : ExtendedLengthPath(WideAsAnsiCallsConvert(program));
    return CreateTargetProcessIn(named.empty() ? nullptr : named.c_str(), wideLine.data(),
                                 directory ? wideDirectory.c_str() : nullptr, startup, process);
}

// The command line is the program's form in quotes, two blanks and the arguments. With
// no directory given, the start is the one every path within the limit has always had;
// with one, the wide call, which (unlike the ANSI one under Wine) starts a short form in
// the long folder given; the wide call too for a line the ANSI one would cut
// (CarriedByAnsiCall), in the launcher's own directory, and for a link name or
// application id that the code page cannot write exactly (startup_record.h).
DWORD StartInForm(void* context, const std::string& program, const char* directory) {
    ProcessStart& start = *static_cast<ProcessStart*>(context);
    // CreateProcess may write into the command line, so it gets a writable copy.
    std::string commandLine = BuildCommandLine(program, start.arguments);
    bool created = false;
    start.wideLine = !CarriedByAnsiCall(commandLine.size());
    if (directory == nullptr && !start.wideLine && !TargetTitleNeedsWideCall()) {
        STARTUPINFOA startup = TargetStartupInfo();
        created = CreateTargetProcess(commandLine.data(), startup, start.process);
        // A path within the limit that names folders by their short forms, deeper than
        // the limit in their long ones: Wine 8 refuses it as above. The same line again by
        // the wide call, the program named by its extended-length form; Windows never
        // refuses such a path, and one that is invalid indeed is refused again.
        if (!created && GetLastError() == ERROR_INVALID_NAME) {
            created = CreateByWideCall(program, commandLine, nullptr, start.process);
        }
    } else {
        // Beside a folder given, a form that fits is the path's short form.
        const bool namesShortForm =
            directory != nullptr && ShortFormFits(WideAsAnsiCallsConvert(program).size());
        created = CreateByWideCall(namesShortForm ? program : std::string(), commandLine,
                                   directory, start.process);
    }
    if (!created) {
        const DWORD error = GetLastError();
        return error != 0 ? error : ERROR_GEN_FAILURE;
    }
    return 0;
}

}  // namespace

RunReport WindowsRunAndWait(void*, const std::string& path, const std::string& arguments) {
    // Longer than Windows holds, by whichever call it would go: never handed over. The
    // whole path's line is the longest of the forms.
    const std::string line = BuildCommandLine(path, arguments);
    if (!LineHeldByWindows(line)) {
        return LineTooLong(CarriedByAnsiCall(line.size()));
    }
    ProcessStart start{arguments};
    RunReport tried = StartInFittingForm(path, StartInForm, &start);
    tried.wideLine = start.wideLine;
    if (!tried.started) {
        return StartFailed(tried.error, tried);
    }
    // Declared thread first: the process handle is closed first, then the thread's.
    const OwnedHandle thread(start.process.hThread);
    const OwnedHandle started(start.process.hProcess);
    return WaitedFor(started.get(), tried);
}
