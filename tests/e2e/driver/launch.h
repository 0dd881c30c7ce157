#pragma once
// Starts one program the way the tests need it and watches it to its end: the exact
// command line bytes, a whole environment block and a current directory of the test's
// choosing. Every message box the program shows is read, then answered with OK. A run
// that has not ended after a generous bound is stopped, so a hang fails one case and
// not the suite. On request the driver is the program's debugger, and keeps every debug
// string it sends exactly as sent. No Windows header here.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/driver/run_outcome.h"

// The start-up record the program is started with, as a shortcut or another program
// sets it; all zero by default, as every start had it before.
struct StartupRequest {
    unsigned long flags = 0;
    unsigned short showWindow = 0;
    std::string title{};        // lpTitle when not empty; UTF-8 in a `unicode` request
    std::uintptr_t input = 0;   // hStdInput: the hot key, or a handle
    std::uintptr_t output = 0;  // hStdOutput: the monitor, or a handle
    unsigned long x = 0;        // dwX, dwY, dwXSize and dwYSize
    unsigned long y = 0;
    unsigned long width = 0;
    unsigned long height = 0;
};

struct ScreenPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct LaunchRequest {
    std::string program;      // the file started (lpApplicationName), whatever the line says
    std::string commandLine;  // handed over byte for byte; its first token can be anything
    std::string directory;    // the program's current directory
    std::vector<std::string> environment;  // NAME=VALUE entries: the program's whole block
    // The texts above are UTF-8 and reach the program through CreateProcessW, and its
    // boxes are read with the wide calls, their texts given in UTF-8: text outside the
    // ANSI code page. Otherwise every text is bytes of the ANSI code page, through
    // CreateProcessA.
    bool unicode = false;
    StartupRequest startup{};
    // Run it as its debugger (only it, none of the programs it starts) and keep its debug
    // strings. A program under a debugger no longer reaches its own filter for unhandled
    // exceptions, so this is not for runs that test the fatal failure report.
    bool readDebugStrings = false;
    // Start it inheriting handles, and hand it one inheritable handle (an event), its
    // value in PROBE_HANDLE, for as long as it runs.
    bool handsInheritableHandle = false;
    // Its priority class (a creation flag such as BELOW_NORMAL_PRIORITY_CLASS); 0: the one
    // Windows gives by default.
    unsigned long priorityClass = 0;
    // When given: called for each box once it has been read, before OK is pressed, with
    // its place on the screen (frame included).
    std::function<void(const ScreenPlace& box)> beforeOk = nullptr;
};

struct LaunchRecord {
    bool started = false;          // Windows created the process
    unsigned long startError = 0;  // GetLastError when it did not
    bool ended = false;            // it ended by itself within the bounds
    unsigned long exitCode = 0;
    double seconds = 0;  // from the start until the process had ended
    std::vector<MessageBoxRecord> boxes;
    // Each debug string whole, its terminating zero left off, in the order they came.
    std::vector<std::string> debugStrings;
    // How many programs it started, as its job counted them; -1 where Windows would not
    // put it into one.
    long programsStarted = -1;
    // The program's own image in memory, read while its first box was on the screen.
    std::uintptr_t imageStart = 0;
    std::uintptr_t imageEnd = 0;
};

LaunchRecord Launch(const LaunchRequest& request);

// This process's environment, as NAME=VALUE entries: in UTF-8 for a `unicode` request,
// else in bytes of the ANSI code page.
std::vector<std::string> CurrentEnvironment(bool unicode = false);

// This process's environment without USERDOMAIN (in any letter case) and without the
// probe's settings, so that each case states exactly what the program sees of those. In
// UTF-8 for a `unicode` request, else in bytes of the ANSI code page.
std::vector<std::string> NeutralEnvironment(bool unicode = false);
