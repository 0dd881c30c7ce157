#pragma once
// The reader of the debug output buffer, on a thread of its own: it copies each string
// the traced process sends, hands the buffer back at once, and leaves the copy in the
// queue of waiting lines (trace_queue.h). It never waits for the tool's output, so a
// stalled output stalls no program that sends debug strings, the product's own included:
// the lines wait in the queue, and past its bound they are counted as lost instead.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "tools/launcher-trace/trace_queue.h"
#include "tools/launcher-trace/windows/debug_output_buffer.h"
#include "tools/launcher-trace/windows/windows_calls.h"

struct TraceReader {
    const DebugOutputBuffer* buffer = nullptr;
    DWORD processId = 0;                  // the strings of this process are kept, others dropped
    std::uint64_t (*elapsed)() = nullptr;  // the milliseconds a string came at
    std::unique_ptr<void, HandleCloser> queued;  // set while the queue holds something
    std::unique_ptr<void, HandleCloser> stop;
    std::unique_ptr<void, HandleCloser> thread;
    CRITICAL_SECTION lock{};
    TraceQueue queue;

    TraceReader();
    TraceReader(const TraceReader&) = delete;
    TraceReader& operator=(const TraceReader&) = delete;
    ~TraceReader();
};

// How many bytes the lines that wait for the output may take (trace_queue.h):
// kTraceQueueBytes (waiting_trace_bound.cpp); a test-only variant keeps fewer, so that a
// test can go past the bound.
std::size_t WaitingTraceBytes();

// Makes the thread that will read `buffer`, before anything is started. False when
// Windows would not make it (the reason in GetLastError).
bool PrepareTraceReader(TraceReader& reader, const DebugOutputBuffer& buffer,
                        std::uint64_t (*elapsed)());

// Starts reading, for process `processId`.
void StartTraceReader(TraceReader& reader, DWORD processId);

// Every line waiting now, in its order (the event `queued` is set while there are some).
std::deque<QueuedTrace> TakeWaitingTraces(TraceReader& reader);

// Once the traced process has ended: reads what it sent last, which Windows announced
// before its end, and stops the thread. TakeWaitingTraces then gives the rest. Also
// for a reader prepared and never started.
void StopTraceReader(TraceReader& reader);
