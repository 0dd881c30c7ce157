#pragma once
// The seam between the launcher logic and the machine: a plain record of operations.
// The launcher logic reaches the machine through these alone; the Windows layer fills
// the record with the real calls, the tests with a recording fake. `context` is handed
// back to every operation unchanged. No operation throws or reports an error for the
// launcher to act on: what RunAndWait hands back is traced, and only a start refused
// for want of administrator rights is tried again, as administrator.

#include <string>

#include "host/file_test.h"
#include "host/run_report.h"
#include "rules/text_encoding.h"

struct HostOperations {
    void* context;

    // The number of parameters after the program name; below 1 means none.
    int (*ParameterCount)(void* context);
    // Parameter i for 1 <= i <= ParameterCount(), whole; the empty text otherwise.
    std::string (*Parameter)(void* context, int index);
    // The process's current directory as the system reports it, letter case unchanged.
    std::string (*CurrentDirectory)(void* context);
    // 0 when CurrentDirectory writes every character of the directory's name exactly;
    // else the number of the process's ANSI code page, which lacks one of them, and in
    // which CurrentDirectory put the code page's "?" in its place (no look-alike).
    unsigned (*CurrentDirectoryLacking)(void* context);
    // Whether `path`, used whole and whatever its length, names an existing file that is
    // no directory (`exists`), and why the system could not tell when it could not.
    FileTest (*RegularFileExists)(void* context, const std::string& path);
    // False exactly when `path` is a readable PE image for a machine this Windows runs
    // neither natively nor through its emulation layer (a 64-bit program on 32-bit
    // Windows); true for anything else, a file that is no readable PE image included.
    bool (*ImageRunnable)(void* context, const std::string& path);
    // The value of the first variable whose name matches without regard to a..z case.
    std::string (*EnvironmentValue)(void* context, const std::string& name);
    // Starts `path` with `arguments` and returns when it has ended, or at once when the
    // start fails, with what Windows told of it. Shows nothing.
    RunReport (*RunAndWait)(void* context, const std::string& path, const std::string& arguments);
    // Starts `path` as administrator, through the Windows prompt that asks the person at
    // the machine, in `directory`, with `arguments` whole behind its quoted path, and
    // returns when it has ended, or at once when the start fails or is declined, with
    // what Windows told of it. Shows nothing of its own; asks nothing itself.
    RunReport (*RunElevatedAndWait)(void* context, const std::string& path,
                                    const std::string& arguments, const std::string& directory);
    // A modal message box with no owner window; returns when the user has closed it.
    void (*ShowMessageBox)(void* context, const std::string& text, const std::string& caption,
                           unsigned style);
    // One line of the trace for the people who deploy the launcher, without a line end;
    // nothing a user sees. On Windows a debug string.
    void (*Trace)(void* context, const std::string& line);

    // How the text that the operations take and give is made of characters.
    TextEncoding encoding;
};
