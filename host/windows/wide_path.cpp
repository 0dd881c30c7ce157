#include "host/windows/wide_path.h"

#include <string_view>

#include "host/windows/whole_text.h"
#include "host/windows/windows_host.h"
#include "rules/program_path_form.h"

namespace {

constexpr std::wstring_view kExtendedPrefix = L"\\\\?\\";
constexpr std::wstring_view kExtendedUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kUncPrefix = L"\\\\";

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// `path` without its extended-length prefix: \\?\UNC\server\share back to
// \\server\share, \\?\C:\ back to C:\.
std::wstring WithoutExtendedPrefix(const std::wstring& path) {
    if (StartsWith(path, kExtendedUncPrefix)) {
        return std::wstring(kUncPrefix) + path.substr(kExtendedUncPrefix.size());
    }
    if (StartsWith(path, kExtendedPrefix)) {
        return path.substr(kExtendedPrefix.size());
    }
    return path;
}

}  // namespace

std::optional<std::wstring> WideOf(const std::string& text) {
    if (text.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(text.size());
    const int length =
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

std::wstring WideAsAnsiCallsConvert(const std::string& text) {
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    }
    return wide;
}

std::optional<std::string> AnsiOf(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    const int size = static_cast<int>(text.size());
    // UTF-8 converts every character exactly and takes neither the no-best-fit flag nor
    // the question whether a default character was used.
    const bool utf8 = WindowsTextEncoding().utf8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    BOOL* askDefaulted = utf8 ? nullptr : &defaulted;
    const int length = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0,
                                           nullptr, askDefaulted);
    if (length <= 0 || defaulted) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(), length, nullptr,
                        askDefaulted);
    return bytes;
}

std::wstring ExtendedLengthPath(const std::wstring& path) {
    if (StartsWith(path, kExtendedPrefix) || StartsWith(path, kDevicePrefix)) {
        return path;
    }
    std::wstring full;
    if (!ReadWholeText(
            [&path](wchar_t* buffer, DWORD size) {
                return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
            },
            full)) {
        return std::wstring();
    }
    if (StartsWith(full, kUncPrefix)) {
        return std::wstring(kExtendedUncPrefix) + full.substr(kUncPrefix.size());
    }
    return std::wstring(kExtendedPrefix) + full;
}

std::optional<std::wstring> WideFormBeyondAnsiLimit(const std::string& path) {
    std::optional<std::wstring> wide = WideOf(path);
    if (!wide || WithinAnsiLimit(wide->size())) {
        return std::nullopt;
    }
    std::wstring extended = ExtendedLengthPath(*wide);
    if (extended.empty()) {
        return std::nullopt;
    }
    return extended;
}

std::wstring ShortPathOf(const std::wstring& path) {
    const std::wstring extended = ExtendedLengthPath(path);
    std::wstring shortPath;
    if (extended.empty() ||
        !ReadWholeText(
            [&extended](wchar_t* buffer, DWORD size) {
                return GetShortPathNameW(extended.c_str(), buffer, size);
            },
            shortPath)) {
        return std::wstring();
    }
    return WithoutExtendedPrefix(shortPath);
}
