#include "tools/launcher-trace/windows/trace_reader.h"

#include <utility>

namespace {

void TakeOne(TraceReader& reader) {
    DebugString string = TakeDebugString(*reader.buffer);
    if (string.processId != reader.processId) {
        return;
    }
    const std::uint64_t milliseconds = reader.elapsed();
    EnterCriticalSection(&reader.lock);
    AddTrace(reader.queue, milliseconds, std::move(string.bytes));
    LeaveCriticalSection(&reader.lock);
    SetEvent(reader.queued.get());
}

DWORD WINAPI ReadStrings(void* parameter) {
    TraceReader& reader = *static_cast<TraceReader*>(parameter);
    // The string first: Windows names the first signalled event, so one that came before
    // the stop is read before it.
    const HANDLE events[] = {reader.buffer->dataReady.get(), reader.stop.get()};
    for (;;) {
        const DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (woken != WAIT_OBJECT_0) {
            return 0;
        }
        TakeOne(reader);
    }
}

}  // namespace

TraceReader::TraceReader() {
    InitializeCriticalSection(&lock);
}

TraceReader::~TraceReader() {
    StopTraceReader(*this);
    DeleteCriticalSection(&lock);
}

bool PrepareTraceReader(TraceReader& reader, const DebugOutputBuffer& buffer,
                        std::uint64_t (*elapsed)()) {
    reader.buffer = &buffer;
    reader.elapsed = elapsed;
    reader.queue.limit = WaitingTraceBytes();
    reader.queued.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    reader.stop.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!reader.queued || !reader.stop) {
        return false;
    }
    reader.thread.reset(CreateThread(nullptr, 0, ReadStrings, &reader, CREATE_SUSPENDED, nullptr));
    return static_cast<bool>(reader.thread);
}

void StartTraceReader(TraceReader& reader, DWORD processId) {
    reader.processId = processId;
    ResumeThread(reader.thread.get());
}

std::deque<QueuedTrace> TakeWaitingTraces(TraceReader& reader) {
    EnterCriticalSection(&reader.lock);
    std::deque<QueuedTrace> taken = TakeAllTraces(reader.queue);
    LeaveCriticalSection(&reader.lock);
    return taken;
}

void StopTraceReader(TraceReader& reader) {
    if (!reader.thread) {
        return;
    }
    SetEvent(reader.stop.get());
    // A thread never started is started now, to see the stop.
    ResumeThread(reader.thread.get());
    WaitForSingleObject(reader.thread.get(), INFINITE);
    reader.thread.reset();
}
