#pragma once
// The debug output buffer that debug output viewers read: a program that is not being
// debugged hands each OutputDebugStringA string to whoever holds the named shared
// memory DBWIN_BUFFER, through the events DBWIN_BUFFER_READY (the reader may take the
// next string) and DBWIN_DATA_READY (a string is there), with the sending process's id.
// Reading it leaves the sending program as it is without a reader: no debugger is
// attached, so its exceptions reach its own filter. Only one reader can hold it.

#include <cstdint>
#include <memory>
#include <string>

#include "tools/launcher-trace/windows/windows_calls.h"

struct DebugOutputBuffer {
    std::unique_ptr<void, HandleCloser> bufferReady;
    std::unique_ptr<void, HandleCloser> dataReady;
    std::unique_ptr<void, HandleCloser> mapping;
    const unsigned char* view = nullptr;

    DebugOutputBuffer() = default;
    DebugOutputBuffer(DebugOutputBuffer&&) = default;
    ~DebugOutputBuffer();
};

// Takes the buffer. Empty `error` when it is this process's; otherwise why not (another
// reader holds it, or Windows refused), as one line.
DebugOutputBuffer TakeDebugOutputBuffer(std::string& error);

// Hands the buffer back to Windows: from then on a program's OutputDebugStringA finds no
// reader and returns at once, where a held buffer nobody acknowledges makes each call
// wait out Windows' timeout. For the end of a run, once its reader has stopped.
void ReleaseDebugOutputBuffer(DebugOutputBuffer& buffer);

struct DebugString {
    std::uint32_t processId = 0;
    std::string bytes;  // up to its terminating zero
};

// The string that DBWIN_DATA_READY announced, and the buffer handed back for the next.
DebugString TakeDebugString(const DebugOutputBuffer& buffer);
