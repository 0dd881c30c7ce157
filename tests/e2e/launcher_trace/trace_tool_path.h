#pragma once
// The launcher-trace.exe under test, set once from the suite's command line.

#include <string>

inline std::string& TraceToolPath() {
    static std::string path;
    return path;
}
