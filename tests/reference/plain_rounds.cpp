#include "tests/reference/plain_rounds.h"

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view value) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(pattern); found != std::string_view::npos;
         found = text.find(pattern, start)) {
        result.append(text.substr(start, found - start)).append(value);
        start = found + pattern.size();
    }
    result.append(text.substr(start));
    return result;
}

std::size_t PlaceholderCount(std::string_view text, std::string_view placeholder) {
    std::size_t count = 0;
    for (std::size_t at = text.find(placeholder); at != std::string_view::npos;
         at = text.find(placeholder, at + placeholder.size())) {
        ++count;
    }
    return count;
}

std::optional<std::string> PlainRounds(std::string_view text,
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
