#pragma once
// The launcher-trace.exe under test, set once from the suite's command line.

#include <string>

inline std::string& TraceToolPath() {
    static std::string path;
    return path;
}

// A test-only variant of it that keeps only a few lines while its output stalls
// (tests/e2e/variants/small_trace_queue.cpp); empty when the suite was not given one.
inline std::string& SmallQueueTraceToolPath() {
    static std::string path;
    return path;
}
