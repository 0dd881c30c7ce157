#pragma once
// The six placeholder rounds as plainly as they are defined: six calls of ReplaceAll, each
// over the whole text the one before it built. The reference that the bounded assembly
// is checked against, on inputs small enough for it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tests/reference/replace_all.h"

// Occurrences of "%i" in `text`, as ReplaceAll finds them.
inline std::size_t PlaceholderCount(std::string_view text, std::string_view placeholder) {
    std::size_t count = 0;
    for (std::size_t at = text.find(placeholder); at != std::string_view::npos;
         at = text.find(placeholder, at + placeholder.size())) {
        ++count;
    }
    return count;
}

// Round i replaces "%i" by values[i - 1]. Nullopt, with no round built, as soon as one
// round would build a text longer than `bound`: the rounds of values that fill each
// other's placeholders can grow past any memory.
inline std::optional<std::string> PlainRounds(std::string_view text,
                                              const std::array<std::string_view, 6>& values,
                                              std::size_t bound) {
    std::string working(text);
    for (std::size_t i = 1; i <= values.size(); ++i) {
        const std::string placeholder = "%" + std::to_string(i);
        const std::size_t occurrences = PlaceholderCount(working, placeholder);
        const std::size_t kept = working.size() - occurrences * placeholder.size();
        const std::string_view value = values[i - 1];
        if (kept > bound || (occurrences > 0 && value.size() > (bound - kept) / occurrences)) {
            return std::nullopt;
        }
        working = ReplaceAll(working, placeholder, value);
    }
    return working;
}
