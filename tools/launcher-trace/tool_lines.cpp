#include "tools/launcher-trace/tool_lines.h"

#include <cstdio>

#include "tools/launcher-trace/utf16_text.h"

std::string TimedLine(std::uint64_t milliseconds, std::string_view text) {
    char lead[32];
    std::snprintf(lead, sizeof(lead), "%6llu ms  ", static_cast<unsigned long long>(milliseconds));
    return std::string(lead).append(text);
}

std::string DebugStringShown(std::string_view bytes) {
    const bool cut = bytes.size() >= kDebugOutputStringLimit && bytes.back() != '\n';
    if (!bytes.empty() && bytes.back() == '\n') {
        bytes.remove_suffix(1);
    }
    std::string shown;
    std::size_t plainFrom = 0;
    for (std::size_t at = 0; at <= bytes.size(); ++at) {
        const bool end = at == bytes.size();
        const auto byte = end ? 0 : static_cast<unsigned char>(bytes[at]);
        if (end || byte < 0x20 || byte == 0x7F) {
            shown += ValidUtf8Shown(bytes.substr(plainFrom, at - plainFrom));
            if (!end) {
                char escape[5];
                std::snprintf(escape, sizeof(escape), "\\x%02X", byte);
                shown += escape;
            }
            plainFrom = at + 1;
        }
    }
    return cut ? shown.append(kCutMark) : shown;
}

std::string ToolLine(std::string_view what) {
    return std::string("launcher-trace: ").append(what);
}

std::string ClosingLine(std::uint32_t exitCode, std::uint64_t milliseconds) {
    char text[128];
    if (exitCode >= 0x10000) {
        std::snprintf(text, sizeof(text), "the launcher ended with exit code %lu (0x%08lX) after %llu ms",
                      static_cast<unsigned long>(exitCode), static_cast<unsigned long>(exitCode),
                      static_cast<unsigned long long>(milliseconds));
    } else {
        std::snprintf(text, sizeof(text), "the launcher ended with exit code %lu after %llu ms",
                      static_cast<unsigned long>(exitCode),
                      static_cast<unsigned long long>(milliseconds));
    }
    return ToolLine(text);
}
