/*
 * Copies a text byte by byte and puts a value in place of its first insert's marker, wherever that
 * stands.
 */
#include "rules/system_text_insert.h"

namespace {

bool IsDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

}  // namespace

std::string WithInsertFilled(std::string_view text, std::string_view value) {
    std::string filled;
    filled.reserve(text.size() + value.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool insert = text[at] == '%' && at + 1 < text.size() && text[at + 1] == '1' &&
                            (at + 2 == text.size() || !IsDigit(text[at + 2]));
        if (insert) {
            filled.append(value);
            // Steps over the 1; the loop steps over the percent sign.
            ++at;
        } else {
            filled.push_back(text[at]);
        }
    }
    return filled;
}
