#pragma once
// Text that a Windows call writes into the caller's buffer, read whole however long: bytes
// of an ANSI call, or UTF-16 units of a wide one.

#include <string>
#include <utility>

#include "host/windows/windows_api.h"

// `call(buffer, size)` writes at most `size` characters, the terminating zero included, and
// answers the length it wrote without the zero; when the buffer is too small, the size it
// needs with the zero; 0 when it fails. Where the buffer is too small, asks again with the
// size reported. False when the call fails, or when its answer keeps growing.
template <typename Char, typename Call>
bool ReadWholeText(Call call, std::basic_string<Char>& text) {
    std::basic_string<Char> buffer(MAX_PATH, Char{});
    // The answer can change between two calls; a few rounds settle any real case.
    for (int round = 0; round < 4; ++round) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = call(buffer.data(), size);
        if (length == 0) {
            return false;
        }
        if (length < size) {
            buffer.resize(length);
            text = std::move(buffer);
            return true;
        }
        buffer.assign(length, Char{});  // `length` counts the terminating zero here
    }
    return false;
}
