#pragma once
// The whole run of the launcher, once, top to bottom:
//   1. the working directory: CurrentDirectory with "\" appended unless its last
//      character is one;
//   2. the marker file ImpTrusk.hrb must exist there, else the first message box; so it
//      is, untested, where the directory's name holds a character that the process's
//      code page cannot write (CurrentDirectoryLacking);
//   3. ChooseTarget picks the program, else the second message box;
//   4. the target is started with BuildArgumentString and waited for; an argument string
//      too long for any Windows is not built, and nothing is started, silently, as when
//      the start fails.
// Exactly one of those three outcomes ends each run. The path handed to RunAndWait is
// the working directory and the chosen name whole: the file that was tested is the file
// that is started. Each step leaves a line in the trace (trace.h): the directory, each
// file tested, the USERDOMAIN decision, the choice, the message shown or the command
// line and what became of the start; nothing else depends on it. A start that Windows
// refuses because the target must run as administrator (error 740) is followed by one
// start of the same file with the same arguments as administrator, in the working
// directory, through the Windows prompt; no other failure is. Returns to the caller,
// which ends the process with exit code 0.

#include <string>

#include "host/host_operations.h"

// `currentDirectory` with a backslash appended unless its last character is one. In a
// double-byte code page the byte 0x5C can be the second byte of a character (the last
// byte of "\x94\x5C" in Japanese): that is no backslash, and one is appended.
std::string WorkingDirectoryOf(const std::string& currentDirectory, const TextEncoding& encoding);

void RunLaunchSequence(const HostOperations& host);
