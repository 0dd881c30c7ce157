#pragma once
// What became of one RunAndWait or RunElevatedAndWait, as Windows told it: whether the
// program started, why not when it did not, and how it ended. The launch sequence traces
// it, and acts on one answer alone: a start that Windows refuses because the program
// must run as administrator (kErrorElevationRequired). No Windows header here.

#include <cstddef>
#include <cstdint>
#include <string>

struct RunReport {
    bool started = false;  // Windows created the process
    bool ended = false;    // the wait saw it end, and its exit code was read
    std::uint32_t exitCode = 0;  // when it ended
    // When it did not start, why; when it started but did not end, why the wait or the
    // exit code query failed: the Windows error code, and the system's text for it
    // (one line, empty when the system has none).
    std::uint32_t error = 0;
    std::string errorText;
    // A path longer than every Windows starts a program by (rules/program_path_form.h):
    // its length in UTF-16 units (0 for a path within the limit); the short form the
    // program was started by (or tried by), when Windows refused the whole path (empty
    // otherwise); and whether this Windows takes no form of the path: the whole path
    // refused for its length, and no short form of the file that fits, or one refused too.
    std::size_t pathLength = 0;
    std::string shortForm{};
    bool pathTooLong = false;
    // Started, but Windows handed back no process to wait for (an elevated start that the
    // shell passed on to a program already running): nothing ended, nothing failed.
    bool noProcess = false;
    // The command line was longer than an ANSI call carries (rules/build_command_line.h),
    // and went to Windows by the wide call.
    bool wideLine = false;
    // Not started: the line, in UTF-16, was longer than Windows holds.
    bool lineTooLong = false;
    // The short form Windows gave opens another file than the path tested (pathTooLong
    // is then set too: no form of the path is left to start it by).
    bool shortFormNamesAnother = false;
    // A path beyond the limit whose short form was tried: the error with which Windows
    // refused the whole path before it, and the system's text for it (0 and empty where
    // the short form was not tried). The error and text above are then the short form's.
    std::uint32_t wholePathError = 0;
    std::string wholePathErrorText{};
};

// ERROR_ELEVATION_REQUIRED: the program asks to run as administrator, and the launcher
// does not.
inline constexpr std::uint32_t kErrorElevationRequired = 740;
