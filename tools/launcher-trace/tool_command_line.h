#pragma once
// What launcher-trace is asked to do, read from its own command line as Windows gave it
// (UTF-16). Options come first; the first argument that is no option, and everything
// after it, is the launcher's: that part of the line is handed on exactly as it was
// typed, quotes and blanks included, never split and joined again. Pure functions: no
// platform call.
//
//   launcher-trace [--launcher PATH] [--in FOLDER] [--] [ARGUMENTS...]
//   launcher-trace SHORTCUT.lnk
//   launcher-trace --help

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One argument of a command line: its value as the C runtime splits it, and where its
// text begins and ends in the line.
struct CommandLineArgument {
    std::u16string value;
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const CommandLineArgument&) const = default;
};

// The arguments of `line`, the program's name first: the name runs to the next quote when
// it begins with one, else to the first blank or tab, with no escapes; the others follow
// the C runtime's rules (2N backslashes and a quote give N backslashes and toggle the
// quoting; 2N+1 give N and a literal quote; "" inside quotes is a literal quote; other
// backslashes are themselves; blanks and tabs outside quotes part arguments).
std::vector<CommandLineArgument> SplitToolCommandLine(std::u16string_view line);

enum class ToolAction { Help, RunLauncher, ReplayShortcut, Refuse };

struct ToolRequest {
    ToolAction action = ToolAction::RunLauncher;
    std::u16string launcher;  // --launcher, empty when not given
    std::u16string folder;    // --in, empty when not given
    std::u16string shortcut;  // for ReplayShortcut
    // For RunLauncher: the launcher's arguments, exactly as they stand in the tool's line
    // from the first one to the line's end; empty when there are none.
    std::u16string arguments;
    std::string error;  // for Refuse: one line, UTF-8, without "launcher-trace: "

    bool operator==(const ToolRequest&) const = default;
};

// The request that `line`, the tool's whole command line, makes. A lone argument that
// ends in ".lnk" (in any letter case) replays that shortcut, unless "--" stands before
// it; a shortcut names its own launcher and folder, so --launcher and --in do not go with
// it. An unknown option, or an option without its value, is refused.
ToolRequest ReadToolRequest(std::u16string_view line);
