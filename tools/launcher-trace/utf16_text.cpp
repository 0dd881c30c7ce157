#include "tools/launcher-trace/utf16_text.h"

#include <cstdint>

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The length of the well-formed UTF-8 sequence at `at` and its value, or 0 when none
// begins there (the ranges of the Unicode standard's table of well-formed sequences).
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& value) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() - at < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    value = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
        value = (value << 6) | (byte(i) & 0x3F);
    }
    return length;
}

// Calls `valid(value, sequence)` for each well-formed UTF-8 sequence of `text` and
// `invalid(byte)` for each other byte, in their order.
template <typename Valid, typename Invalid>
void ForEachCharacter(std::string_view text, Valid valid, Invalid invalid) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t value = 0;
        const std::size_t length = SequenceAt(text, at, value);
        if (length == 0) {
            invalid(static_cast<unsigned char>(text[at]));
            ++at;
        } else {
            valid(value, text.substr(at, length));
            at += length;
        }
    }
}

}  // namespace

std::string Utf8Of(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (IsHighSurrogate(c) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
            AppendUtf8(0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[at + 1] - 0xDC00), out);
            ++at;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out.push_back(kHexDigits[(c >> shift) & 0xF]);
            }
        } else {
            AppendUtf8(c, out);
        }
    }
    return out;
}

std::u16string Utf16Of(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    ForEachCharacter(
        text,
        [&](char32_t value, std::string_view) {
            if (value >= 0x10000) {
                out.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
            } else {
                out.push_back(static_cast<char16_t>(value));
            }
        },
        [&](unsigned char) { out.push_back(u'\xFFFD'); });
    return out;
}

std::string ValidUtf8Shown(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    ForEachCharacter(
        bytes, [&](char32_t, std::string_view sequence) { out.append(sequence); },
        [&](unsigned char byte) {
            out += "\\x";
            out.push_back(kHexDigits[byte >> 4]);
            out.push_back(kHexDigits[byte & 0xF]);
        });
    return out;
}
