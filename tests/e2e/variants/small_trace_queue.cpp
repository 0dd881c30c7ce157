// For a test-only variant of launcher-trace.exe: room for a few short lines only, so that
// a test whose output stalls goes past the bound and sees the lines lost counted.

#include "tools/launcher-trace/windows/trace_reader.h"

std::size_t WaitingTraceBytes() {
    return 512;
}
