#include "host/windows/ansi_text.h"

#include "host/windows/windows_api.h"
#include "host/windows/windows_host.h"

namespace {

bool HighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool LowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A surrogate that is not half of a pair: no character in any code page.
bool HoldsUnpairedSurrogate(std::wstring_view wide) {
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (HighSurrogate(wide[i]) && i + 1 < wide.size() && LowSurrogate(wide[i + 1])) {
            ++i;
        } else if (HighSurrogate(wide[i]) || LowSurrogate(wide[i])) {
            return true;
        }
    }
    return false;
}

}  // namespace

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
    text.exact = defaulted == FALSE && !HoldsUnpairedSurrogate(wide);
    return text;
}
