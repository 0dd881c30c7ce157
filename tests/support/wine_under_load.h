#pragma once
// Tells, from a launcher run's trace, a failure that Wine makes under load from one the
// launcher makes. Under load Wine sometimes fails a start it makes at other times, in
// ways a Windows machine does not: CreateProcess answers error 1359 (an internal error),
// or the process it created ends, with a status of the system's own, before its first
// line ran. The launcher traces both as they are; a test that sees one may run the case
// once more, and says why. No Windows header here.

#include <string>
#include <vector>

struct TracedRun {
    std::vector<std::string> trace;  // the launcher's debug strings, in order; empty when unread
    bool traceRead = false;          // whether its debugger read them
    unsigned long exitCode = 0;      // the launcher's own
    bool targetRecorded = false;     // whether the probe it was to start wrote its record
    // Whether the file the launcher chose is a copy of the probe, which writes its record
    // before anything else; and what it ends with then: PROBE_EXIT_CODE, else 0.
    bool targetIsProbe = false;
    unsigned long probeExitCode = 0;
};

// Why the run failed by Wine's fault, quoting the trace line that shows it; empty when
// nothing in it does: then the outcome is the launcher's, whatever it is.
std::string WineFailureUnderLoad(const TracedRun& run);

// The path of the file the trace says the launcher chose; empty when it chose none.
std::string ChosenTarget(const std::vector<std::string>& trace);
