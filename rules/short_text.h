#pragma once
// A short text holds at most 255 characters. Values that the launcher passes through a
// short text on their way (message text, environment values, the module name) are
// cut there to their first 255 characters, without notice. A character is a byte in a
// single-byte code page, one or two bytes in a double-byte code page and a whole UTF-8
// sequence in UTF-8, so a cut never splits one.

#include <cstddef>
#include <string>
#include <string_view>

#include "rules/text_encoding.h"

inline constexpr std::size_t kShortTextLimit = 255;

// Returns the first 255 characters of `text` (all of it when shorter). Does not modify
// `text`.
inline std::string CutToShortText(std::string_view text, const TextEncoding& encoding) {
    return std::string(text.substr(0, BytesOfCharacters(text, kShortTextLimit, encoding)));
}
