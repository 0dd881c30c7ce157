#include "tests/reference/replace_all.h"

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
