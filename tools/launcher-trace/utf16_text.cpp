#include "tools/launcher-trace/utf16_text.h"

#include <cstdint>

#include "rules/hex_digits.h"
#include "rules/text_encoding.h"

namespace {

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
// begins there. Which sequences are well-formed is the rules' own UTF-8 reading
// (rules/text_encoding.h): a byte of its own at 0x80 or above begins none.
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& value) {
    const std::size_t length = CharacterLength(text, at, kUtf8Text);
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) {
        value = lead;
        return lead < 0x80 ? 1 : 0;
    }
    value = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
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
            out += "\\u" + HexDigits(c, 4);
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
