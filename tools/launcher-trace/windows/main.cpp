// launcher-trace.exe: runs the launcher, or replays its shortcut, and prints every line of
// its trace as it arrives, then how it ended; it exits with the launcher's exit code.
// The trace is read from the debug output buffer, as the debug output viewers read it,
// and not as the launcher's debugger: the launcher runs as it does without the tool, its
// fatal failure report included, and ending the tool ends neither the launcher nor what
// it started. Nor does a stalled output make anything wait (trace_reader.h).
//
// The tool lies where the launcher lies, in folders that others can often write to: it
// imports KERNEL32 and the C runtime alone, restricts its DLL search to System32 as its
// first act, as the launcher does, and loads everything else from there when a run
// needs it: USER32 when it looks for the launcher's message, OLE32 and SHELL32 when it
// reads a shortcut, version.dll when it checks the shortcut's program.

#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include "host/windows/windows_host.h"
#include "launcher/trace_line.h"
#include "launcher/trace_texts.h"
#include "rules/hex_digits.h"
#include "tools/launcher-trace/tool_command_line.h"
#include "tools/launcher-trace/tool_lines.h"
#include "tools/launcher-trace/trace_queue.h"
#include "tools/launcher-trace/utf16_text.h"
#include "tools/launcher-trace/windows/console_output.h"
#include "tools/launcher-trace/windows/debug_output_buffer.h"
#include "tools/launcher-trace/windows/launcher_code_page.h"
#include "tools/launcher-trace/windows/message_box_watch.h"
#include "tools/launcher-trace/windows/program_files.h"
#include "tools/launcher-trace/windows/shortcut_file.h"
#include "tools/launcher-trace/windows/trace_reader.h"
#include "tools/launcher-trace/windows/windows_calls.h"

namespace {

// The tool's exit code when it started nothing: a bad request, a missing launcher, a
// shortcut to another program, a start Windows refused.
constexpr int kStartedNothing = 2;
// How often the tool looks for a message box while no trace line comes.
constexpr DWORD kBoxLookMilliseconds = 50;
// The tool looks for boxes once the launcher has said it shows its message, or once it
// has run this long (its fatal failure report says nothing first): a run that ends
// sooner without a message never loads USER32.
constexpr std::uint64_t kBoxWatchAfterMilliseconds = 1000;

const char* const kUsage[] = {
    "launcher-trace: runs the launcher and prints its trace, each decision as it is made.",
    "",
    "  launcher-trace [--launcher PATH] [--in FOLDER] [--] [ARGUMENTS...]",
    "      runs the launcher beside launcher-trace (or PATH) in the current folder (or",
    "      FOLDER), with ARGUMENTS exactly as typed; \"--\" hands on what follows as it is.",
    "      Beside it: launcher.exe for launcher-trace.exe, launcher64.exe for",
    "      launcher-trace64.exe, else the other one",
    "  launcher-trace SHORTCUT.lnk",
    "      starts what the shortcut starts, as the shell does: its launcher, arguments,",
    "      Start in folder, Run setting and hot key",
    "  launcher-trace --help",
    "",
    "Each line begins with the milliseconds since the launcher was started; the last one",
    "gives the launcher's exit code, which launcher-trace exits with (2 when it started",
    "nothing). Ctrl+C or closing the window ends launcher-trace alone: the launcher and",
    "the product go on, and an output that takes nothing for a while (| more, a paused",
    "console) holds up neither: the lines wait, and past 1 MiB the tool says how many it",
    "lost. Redirected to a file (launcher-trace ... > trace.txt) the text is UTF-8.",
};

struct LaunchPlan {
    std::u16string program;
    std::u16string folder;
    std::u16string commandLine;
    DWORD flags = 0;  // STARTUPINFO's, with what goes with them below
    WORD showWindow = 0;
    std::u16string title;
    WORD hotKey = 0;
};

std::atomic<DWORD> tracedProcess{0};
std::atomic<ULONGLONG> startTick{0};
// The same moment as the system's time, to tell when the launcher ended by its times.
FILETIME startTime{};

std::uint64_t Elapsed() {
    return GetTickCount64() - startTick.load();
}

void MarkStart() {
    startTick = GetTickCount64();
    GetSystemTimeAsFileTime(&startTime);
}

std::uint64_t TicksOf(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The milliseconds from the start to the end of `process`, which has ended: by its exit
// time, so that an output that took its time does not lengthen it.
std::uint64_t RunTimeOf(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user) ||
        TicksOf(exited) < TicksOf(startTime)) {
        return Elapsed();
    }
    return (TicksOf(exited) - TicksOf(startTime)) / 10000;
}

void PrintToolLine(const std::string& what) {
    PrintLine(TimedLine(Elapsed(), ToolLine(what)));
}

int Refuse(const std::string& why) {
    PrintErrorLine(ToolLine(why));
    return kStartedNothing;
}

std::string SystemText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string shown = length > 0 ? Utf8Of(TextOf(text, length)) : std::string();
    LocalFree(text);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r' || shown.back() == ' ')) {
        shown.pop_back();
    }
    return shown.empty() ? "" : " (" + DebugStringShown(shown) + ")";
}

BOOL WINAPI Detach(DWORD) {
    PrintLastLine(TimedLine(Elapsed(), ToolLine("detached: the launcher (process " +
                                                std::to_string(tracedProcess.load()) +
                                                ") and what it starts go on without the trace")),
                  STATUS_CONTROL_C_EXIT);
}

std::string BoxLine(const ShownBox& box) {
    return "the launcher shows a message and waits for the user to close it: \"" +
           DebugStringShown(Utf8Of(box.caption)) + "\": " + DebugStringShown(Utf8Of(box.text));
}

// Says when a box appears and when it is gone; `shown` holds the boxes seen last time.
void ReportBoxes(DWORD processId, std::vector<HWND>& shown) {
    std::vector<HWND> now;
    for (const ShownBox& box : BoxesShownBy(processId)) {
        now.push_back(box.window);
        if (std::find(shown.begin(), shown.end(), box.window) == shown.end()) {
            PrintToolLine(BoxLine(box));
        }
    }
    for (HWND window : shown) {
        if (std::find(now.begin(), now.end(), window) == now.end()) {
            PrintToolLine("the message was closed");
        }
    }
    shown = now;
}

// Prints the lines that waited, in their order. True when one of them is the launcher's
// own word that it shows its message.
bool PrintTraces(const std::deque<QueuedTrace>& traces, const LauncherCodePage& codePage) {
    static const std::string showing = std::string(kTracePrefix).append(kTraceShowingMessage);
    bool showsMessage = false;
    for (const QueuedTrace& trace : traces) {
        if (trace.lost != 0) {
            PrintLine(TimedLine(trace.milliseconds, LostLinesLine(trace)));
            continue;
        }
        showsMessage = showsMessage || trace.bytes.rfind(showing, 0) == 0;
        PrintLine(TimedLine(trace.milliseconds, DebugStringShown(trace.bytes, codePage)));
    }
    return showsMessage;
}

// Starts the launcher as `plan` says and prints its trace until it has ended.
int RunAndTrace(LaunchPlan plan) {
    std::string error;
    DebugOutputBuffer buffer = TakeDebugOutputBuffer(error);
    if (!error.empty()) {
        return Refuse(error);
    }
    TraceReader reader;
    if (!PrepareTraceReader(reader, buffer, Elapsed)) {
        const DWORD code = GetLastError();
        return Refuse("Windows did not make the thread that reads the trace: error " +
                      std::to_string(code) + SystemText(code));
    }
    LauncherCodePageFound codePage;
    FindLauncherCodePage(plan.program, codePage);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = plan.flags;
    startup.wShowWindow = plan.showWindow;
    startup.lpTitle = plan.title.empty() ? nullptr : const_cast<wchar_t*>(WideOf(plan.title));
    startup.hStdInput = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(plan.hotKey));
    PROCESS_INFORMATION started{};
    KeepStandardHandlesToThisProcess();
    MarkStart();
    // Detached: the launcher, a GUI program, never has a console on Windows anyway, but
    // Wine would attach it to the tool's, and a Ctrl+C there would end it and the product.
    if (!CreateProcessW(WideOf(plan.program), const_cast<wchar_t*>(WideOf(plan.commandLine)),
                        nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, WideOf(plan.folder),
                        &startup, &started)) {
        const DWORD code = GetLastError();
        return Refuse("Windows did not start " + Utf8Of(plan.program) + ": error " +
                      std::to_string(code) + SystemText(code));
    }
    StartTraceReader(reader, started.dwProcessId);
    CloseHandle(started.hThread);
    const std::unique_ptr<void, HandleCloser> process(started.hProcess);
    tracedProcess = started.dwProcessId;
    SetConsoleCtrlHandler(Detach, TRUE);
    PrintToolLine("started " + Utf8Of(plan.program) + " as process " +
                  std::to_string(started.dwProcessId) + " in " + Utf8Of(plan.folder) +
                  ", command line: " + Utf8Of(plan.commandLine));

    const HANDLE events[] = {reader.queued.get(), process.get()};
    std::vector<HWND> boxes;
    bool watchBoxes = false;
    // A string sent before the launcher ended is announced before its end: the first
    // event Windows names is the lines'.
    for (;;) {
        const DWORD woken = WaitForMultipleObjects(2, events, FALSE, kBoxLookMilliseconds);
        if (woken == WAIT_OBJECT_0) {
            watchBoxes = PrintTraces(TakeWaitingTraces(reader), codePage.reading) || watchBoxes;
        } else if (woken == WAIT_OBJECT_0 + 1) {
            break;
        } else if (woken == WAIT_TIMEOUT) {
            if (watchBoxes || Elapsed() >= kBoxWatchAfterMilliseconds) {
                ReportBoxes(started.dwProcessId, boxes);
            }
        } else {
            const DWORD code = GetLastError();
            PrintToolLine("waiting for the launcher failed: error " + std::to_string(code) +
                          SystemText(code) + "; it goes on without the trace");
            return 1;
        }
    }
    StopTraceReader(reader);
    const std::deque<QueuedTrace> lastTraces = TakeWaitingTraces(reader);
    // Before printing, which may wait on a stalled output: the product, which may run on
    // after the launcher, must not wait for a buffer that no one reads any more.
    ReleaseDebugOutputBuffer(buffer);
    PrintTraces(lastTraces, codePage.reading);
    const std::uint64_t ran = RunTimeOf(process.get());
    if (!boxes.empty()) {
        PrintToolLine("the message was closed");
    }
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process.get(), &exitCode)) {
        const DWORD code = GetLastError();
        PrintToolLine("the launcher ended, but its exit code cannot be read: error " +
                      std::to_string(code) + SystemText(code));
        return 1;
    }
    PrintLine(TimedLine(ran, ClosingLine(exitCode, ran)));
    return static_cast<int>(exitCode);
}

std::u16string Quoted(const std::u16string& path) {
    return u"\"" + path + u"\"";
}

// The launcher beside the tool: the one of the tool's own machine, as the release pairs
// them (launcher.exe with launcher-trace.exe, launcher64.exe with launcher-trace64.exe),
// else the other one; the first named when neither lies there.
std::u16string LauncherBesideTheTool() {
    const std::u16string folder = ThisProgramFolder();
    const bool wide = sizeof(void*) == 8;
    const std::u16string own = folder + (wide ? u"launcher64.exe" : u"launcher.exe");
    const std::u16string other = folder + (wide ? u"launcher.exe" : u"launcher64.exe");
    return IsFile(own) || !IsFile(other) ? own : other;
}

int RunLauncher(const ToolRequest& request) {
    LaunchPlan plan;
    plan.program =
        FullPathOf(request.launcher.empty() ? LauncherBesideTheTool() : request.launcher);
    plan.folder = FullPathOf(request.folder.empty() ? u"." : request.folder);
    if (!IsFile(plan.program)) {
        return Refuse("no launcher at " + Utf8Of(plan.program) +
                      (request.launcher.empty() ? " (--launcher PATH names another)" : ""));
    }
    if (!IsFolder(plan.folder)) {
        return Refuse("no folder " + Utf8Of(plan.folder));
    }
    plan.commandLine = Quoted(plan.program);
    if (!request.arguments.empty()) {
        plan.commandLine += u" " + request.arguments;
    }
    return RunAndTrace(plan);
}

std::string RunSettingOf(int showCommand) {
    const char* name = showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_SHOWMINIMIZED
                           ? "minimized"
                       : showCommand == SW_SHOWMAXIMIZED ? "maximized"
                                                         : "normal window";
    return std::string(name) + " (show state " + std::to_string(showCommand) + ")";
}

std::string HotKeyOf(WORD hotKey) {
    if (hotKey == 0) {
        return "none";
    }
    return "0x" + HexDigits(hotKey, 4);
}

// As the shell starts a shortcut: the quoted program, a blank and the arguments, in the
// Start in folder (the current one when it names none), shown as Run says, with the hot
// key, and with the shortcut's own path as the link name.
int ReplayShortcut(const ToolRequest& request) {
    const std::u16string path = FullPathOf(request.shortcut);
    if (!IsFile(path)) {
        return Refuse("no shortcut at " + Utf8Of(path));
    }
    std::string error;
    const ShortcutStart shortcut = ReadShortcut(path, error);
    if (!error.empty()) {
        return Refuse("the shortcut " + Utf8Of(path) + " cannot be read: " + error);
    }
    if (shortcut.target.empty()) {
        return Refuse("the shortcut " + Utf8Of(path) + " names no program");
    }
    const std::u16string folder = shortcut.startIn.empty() ? FullPathOf(u".") : shortcut.startIn;
    MarkStart();
    PrintToolLine("the shortcut " + Utf8Of(path) + " starts " + Utf8Of(shortcut.target) +
                  ", arguments: " + Utf8Of(shortcut.arguments) + ", Start in: " +
                  (shortcut.startIn.empty() ? "(none, so the current folder)" : Utf8Of(shortcut.startIn)) +
                  ", Run: " + RunSettingOf(shortcut.showCommand) +
                  ", hot key: " + HotKeyOf(shortcut.hotKey));
    if (!IsFile(shortcut.target)) {
        return Refuse("the shortcut's program " + Utf8Of(shortcut.target) + " does not exist");
    }
    if (!IsLauncherProgram(shortcut.target)) {
        return Refuse("the shortcut starts " + Utf8Of(shortcut.target) +
                      ", which is not the launcher: nothing started");
    }
    LaunchPlan plan;
    plan.program = shortcut.target;
    plan.folder = folder;
    plan.commandLine = Quoted(shortcut.target);
    if (!shortcut.arguments.empty()) {
        plan.commandLine += u" " + shortcut.arguments;
    }
    plan.flags = STARTF_USESHOWWINDOW | STARTF_TITLEISLINKNAME;
    plan.showWindow = static_cast<WORD>(shortcut.showCommand);
    plan.title = path;
    if (shortcut.hotKey != 0) {
        plan.flags |= STARTF_USEHOTKEY;
        plan.hotKey = shortcut.hotKey;
    }
    return RunAndTrace(plan);
}

}  // namespace

int main() {
    RestrictDllSearch();
    const ToolRequest request = ReadToolRequest(TextOf(GetCommandLineW()));
    switch (request.action) {
    case ToolAction::Help:
        for (const char* line : kUsage) {
            PrintLine(line);
        }
        return 0;
    case ToolAction::Refuse:
        return Refuse(request.error);
    case ToolAction::ReplayShortcut:
        return ReplayShortcut(request);
    case ToolAction::RunLauncher:
        break;
    }
    return RunLauncher(request);
}
