#include "host/windows/ansi_text.h"

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

AnsiText AnsiTextOf(std::wstring_view wide) {
    AnsiText text;
    if (wide.empty()) {
        return text;
    }
    const int size = static_cast<int>(wide.size());
    // UTF-8 takes neither the no-best-fit flag nor the question whether a default
    // character was used.
    const bool utf8 = WindowsTextEncoding().utf8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    BOOL* askDefaulted = utf8 ? nullptr : &defaulted;
    const int length =
        WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, askDefaulted);
    if (length <= 0) {
        text.exact = false;
        return text;
    }
    text.bytes.assign(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, flags, wide.data(), size, text.bytes.data(), length, nullptr,
                        askDefaulted);
    text.exact = defaulted == FALSE;
    return text;
}
