#pragma once
// A short text holds at most 255 bytes. Values that the launcher passes through a
// short text on their way (message text, environment values, the module name) are
// cut there to their first 255 bytes, without notice.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kShortTextLimit = 255;

// Returns the first 255 bytes of `text` (all of it when shorter). Does not modify `text`.
inline std::string CutToShortText(std::string_view text) {
    return std::string(text.substr(0, kShortTextLimit));
}
