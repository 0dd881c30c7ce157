#include "tools/launcher-trace/tool_lines.h"

#include <cstdio>

#include "rules/hex_digits.h"

std::string TimedLine(std::uint64_t milliseconds, std::string_view text) {
    char lead[32];
    std::snprintf(lead, sizeof(lead), "%6llu ms  ", static_cast<unsigned long long>(milliseconds));
    return std::string(lead).append(text);
}

namespace {

bool IsControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

void AppendByteShown(unsigned char byte, std::string& shown) {
    shown += "\\x" + HexDigits(byte, 2);
}

// One character of `codePage` in UTF-8; false when the bytes are none.
bool CharacterShown(std::string_view character, const LauncherCodePage& codePage,
                    std::string& shown) {
    if (codePage.read == nullptr) {
        // The rules' UTF-8 reading: a byte of its own above ASCII begins no sequence.
        if (character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80) {
            return false;
        }
        shown.append(character);
        return true;
    }
    std::string utf8;
    if (!codePage.read(character, codePage.context, utf8)) {
        return false;
    }
    shown += utf8;
    return true;
}

}  // namespace

std::string DebugStringShown(std::string_view bytes, const LauncherCodePage& codePage) {
    const bool cut = bytes.size() >= kDebugOutputStringLimit && bytes.back() != '\n';
    if (!bytes.empty() && bytes.back() == '\n') {
        bytes.remove_suffix(1);
    }
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (IsControlByte(byte)) {
            AppendByteShown(byte, shown);
            ++at;
            continue;
        }
        const std::size_t length = CharacterLength(bytes, at, codePage.encoding);
        const std::string_view character = bytes.substr(at, length);
        if (!CharacterShown(character, codePage, shown)) {
            // A lead byte takes no control byte as its partner: each byte is looked at again.
            AppendByteShown(byte, shown);
            ++at;
            continue;
        }
        at += length;
    }
    return cut ? shown.append(kCutMark) : shown;
}

std::string DebugStringShown(std::string_view bytes) {
    return DebugStringShown(bytes, LauncherCodePage{});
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
