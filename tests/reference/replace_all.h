#pragma once
// Replaces every occurrence of `pattern` in `text` by `value`, in one pass from left to
// right: occurrences never overlap, and an inserted value is not searched again in the
// same call. `pattern` must not be empty. Does not modify its arguments.

#include <string>
#include <string_view>

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view value);
