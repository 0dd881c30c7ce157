#include "tools/launcher-trace/windows/debug_output_buffer.h"

#include <cstring>

#include "tools/launcher-trace/tool_lines.h"

namespace {

std::string Refused(const char* call) {
    return std::string(call) + " failed: error " + std::to_string(GetLastError());
}

}  // namespace

DebugOutputBuffer::~DebugOutputBuffer() {
    if (view != nullptr) {
        UnmapViewOfFile(view);
    }
}

DebugOutputBuffer TakeDebugOutputBuffer(std::string& error) {
    DebugOutputBuffer buffer;
    const char* busy =
        "another program reads the debug output now (a debug output viewer, or a second "
        "launcher-trace): close it and start launcher-trace again";
    buffer.mapping.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            kDebugOutputBufferSize, L"DBWIN_BUFFER"));
    if (!buffer.mapping) {
        error = Refused("CreateFileMappingW(DBWIN_BUFFER)");
        return buffer;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        error = busy;
        return buffer;
    }
    buffer.bufferReady.reset(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY"));
    const bool readyExisted = GetLastError() == ERROR_ALREADY_EXISTS;
    buffer.dataReady.reset(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY"));
    const bool dataExisted = GetLastError() == ERROR_ALREADY_EXISTS;
    if (!buffer.bufferReady || !buffer.dataReady) {
        error = Refused("CreateEventW(DBWIN_BUFFER_READY, DBWIN_DATA_READY)");
        return buffer;
    }
    if (readyExisted || dataExisted) {
        error = busy;
        return buffer;
    }
    buffer.view = static_cast<const unsigned char*>(
        MapViewOfFile(buffer.mapping.get(), FILE_MAP_READ, 0, 0, kDebugOutputBufferSize));
    if (buffer.view == nullptr) {
        error = Refused("MapViewOfFile(DBWIN_BUFFER)");
        return buffer;
    }
    SetEvent(buffer.bufferReady.get());
    error.clear();
    return buffer;
}

void ReleaseDebugOutputBuffer(DebugOutputBuffer& buffer) {
    if (buffer.view != nullptr) {
        UnmapViewOfFile(buffer.view);
        buffer.view = nullptr;
    }
    buffer.mapping.reset();
    buffer.bufferReady.reset();
    buffer.dataReady.reset();
}

DebugString TakeDebugString(const DebugOutputBuffer& buffer) {
    DebugString string;
    std::memcpy(&string.processId, buffer.view, sizeof(string.processId));
    const auto* text = reinterpret_cast<const char*>(buffer.view + sizeof(string.processId));
    string.bytes.assign(text, strnlen(text, kDebugOutputBufferSize - sizeof(string.processId)));
    SetEvent(buffer.bufferReady.get());
    return string;
}
