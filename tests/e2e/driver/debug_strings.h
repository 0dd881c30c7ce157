#pragma once
// The debug strings of a program that this thread debugs, taken as its debugger takes
// them: each read from the program's memory whole, exactly as sent.

#include <string>
#include <vector>

#include "host/windows/windows_api.h"

// Takes the debug events of the program until it has ended, letting it go on after each
// one as it would without a debugger, and returns its debug strings in the order they
// came, each without its terminating zero. `process` is the program's handle; this
// thread must be the one that created it with DEBUG_ONLY_THIS_PROCESS.
std::vector<std::string> DebugStringsUntilEnd(HANDLE process);
