#pragma once
// The placeholder rounds as plainly as they are defined: ReplaceAll, and six calls of it,
// each over the whole text the one before it built. The reference that the bounded
// assembly (launcher/fill_placeholders.h) is checked against by the unit tests, the
// fuzzers and the benchmarks, on inputs small enough for it. Nothing shipped uses it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Replaces every occurrence of `pattern` in `text` by `value`, in one pass from left to
// right: occurrences never overlap, and an inserted value is not searched again in the
// same call. `pattern` must not be empty. Does not modify its arguments.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view value);

// Occurrences of "%i" in `text`, as ReplaceAll finds them.
std::size_t PlaceholderCount(std::string_view text, std::string_view placeholder);

// Round i replaces "%i" by values[i - 1]. Nullopt, with no round built, as soon as one
// round would build a text longer than `bound`: the rounds of values that fill each
// other's placeholders can grow past any memory.
std::optional<std::string> PlainRounds(std::string_view text,
                                       const std::array<std::string_view, 6>& values,
                                       std::size_t bound);
