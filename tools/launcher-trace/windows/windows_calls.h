#pragma once
// The tool's way to <windows.h>, the launchers' own. Its text crosses to Windows as
// UTF-16: char16_t and wchar_t are the same 16 bits there.

#include "host/windows/windows_api.h"

#include <string>

inline const wchar_t* WideOf(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline std::u16string TextOf(const wchar_t* text, std::size_t length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

inline std::u16string TextOf(const wchar_t* text) {
    return TextOf(text, std::char_traits<wchar_t>::length(text));
}

// Closes a kernel handle when it goes out of scope; a null handle is not closed.
struct HandleCloser {
    void operator()(void* handle) const { CloseHandle(handle); }
};
