#pragma once
// Runs launcher-trace.exe as a deployer does, with its output redirected to a file, and
// plays the user: every message box the launcher it started shows is read from the screen
// and closed with OK once the tool has said that the launcher waits for it. A run that has not ended after a generous bound is stopped.

#include <memory>
#include <string>
#include <vector>

#include "host/windows/windows_api.h"
#include "tests/e2e/driver/run_outcome.h"

// How a user ends the tool: as Task Manager ends a program, or with Ctrl+C in its console
// (the tool then runs in a console of its own, hidden, as in a command prompt).
enum class ToolEnding { AsTaskManagerEndsIt, CtrlCInItsConsole };

struct TraceToolRequest {
    std::string program;      // launcher-trace.exe
    std::string commandLine;  // the tool's whole command line
    std::string directory;    // its current directory
    std::vector<std::string> environment;  // NAME=VALUE entries: its whole block
    // When not empty: once the tool's output holds this text, the tool is ended as
    // `endedBy` says, and the run does not wait for the launcher.
    std::string endToolOnceItPrints{};
    ToolEnding endedBy = ToolEnding::AsTaskManagerEndsIt;
};

struct TraceToolRun {
    bool started = false;
    unsigned long startError = 0;
    bool ctrlCSent = false;  // Ctrl+C reached the tool's console (ToolEnding::CtrlCInItsConsole)
    bool ended = false;      // the tool ended by itself within the bound
    unsigned long exitCode = 0;
    std::string output;  // every byte it wrote to its standard output and error
    std::vector<MessageBoxRecord> boxes;  // the launcher's, in the order they came
    // Whether, once the tool had ended, nothing held its output file open any more (the
    // launcher and its target must not, though they may still run).
    bool outputFreeOnceToolEnded = false;
    // The launcher, the tool's child, opened to be waited for; null when none was seen.
    std::shared_ptr<void> launcher;
};

// Every text is UTF-8 and reaches Windows through the wide calls.
TraceToolRun RunTraceTool(const TraceToolRequest& request);

// The option by which the suite's program, started again, sends Ctrl+C to the console of
// the process whose id follows; and what it does then. A process that shares a console
// with the tool is needed for that, so the suite itself keeps its own.
inline constexpr char kSendCtrlCOption[] = "--send-ctrl-c-to=";
// Exit code 0 once sent; else Windows' error.
int SendCtrlCToTheConsoleOf(unsigned long processId);

// The tool run in a console of its own, hidden, its output not redirected, as in a
// command prompt: the text of the console's screen, its cells row after row with nothing
// between them, so that a line the console wrapped stands whole in it and blanks follow
// each line to its row's end. Read while the tool runs, once it holds `awaited` (the tool
// must still run then) or the bound has passed. Empty when it cannot be read.
std::string ConsoleTextOfTraceTool(const TraceToolRequest& request, const std::string& awaited);

// The option by which the suite's program, started again, writes the screen of the
// console of the process whose id follows to the file kIntoOption names, as UTF-8;
// exit code 0 once written, else Windows' error.
inline constexpr char kReadConsoleOption[] = "--read-console-of=";
inline constexpr char kIntoOption[] = "--into=";
int WriteConsoleTextOf(unsigned long processId, const std::string& path);

// The lines of `output`, each without its CR LF.
std::vector<std::string> LinesOf(const std::string& output);

// Of the tool's lines ("<milliseconds> ms  <text>"), the texts of those that begin with
// `prefix`, in their order.
std::vector<std::string> TextsBeginningWith(const std::string& output, const std::string& prefix);
