// Trace as debug output: each line one debug string (OutputDebugStringA), ended with a line feed, since
// debuggers show the strings run together as they come. Any debugger and the usual
// debug output viewers show it; when none listens it costs a few microseconds and
// shows nothing. No box, no file, no registry.

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

void WindowsTrace(void*, const std::string& line) {
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line).push_back('\n');
    OutputDebugStringA(text.c_str());
}
