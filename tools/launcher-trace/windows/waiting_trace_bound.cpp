// WaitingTraceBytes as shipped. A test-only variant replaces this file
// (tests/e2e/variants/small_trace_queue.cpp).

#include "tools/launcher-trace/windows/trace_reader.h"

std::size_t WaitingTraceBytes() {
    return kTraceQueueBytes;
}
