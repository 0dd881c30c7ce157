#pragma once
// One timed start of a program under the bench: started with CreateProcessA, waited for
// without a time limit, its handles closed. The time runs from just before the start to
// just after the wait returns, so it holds the whole process creation and teardown.
//
// Wine answers a process's memory counters only while it runs (it reads them from the
// live Linux process), so the peak working set is sampled every millisecond while the
// process runs: the last answer before the end holds the peak. Sampling costs time, so
// a run either times or samples.

#include <cstddef>
#include <string>

struct ProcessRun {
    bool started = false;
    double milliseconds = 0;
    unsigned long exitCode = 0;
    std::size_t peakWorkingSet = 0;  // bytes; 0 unless sampled
};

enum class Watch { kTime, kMemory };

// `application` may be empty (the first token of `commandLine` names the program).
// `directory` is the started program's current directory. With `output` named, the
// program's standard output and error go to that file, made anew, as `> file` does.
ProcessRun RunProcess(const std::string& application, const std::string& commandLine,
                      const std::string& directory, Watch watch, const std::string& output = "");
