#pragma once
// The six placeholder rounds over a text, without building what they build on the way.
// Round i (1 to 6) replaces every "%i" in the text as round i - 1 left it by values[i - 1],
// as ReplaceAll does: from left to right, an inserted value not searched again by its own
// round but by every later one. So the result is
//   ReplaceAll(...ReplaceAll(ReplaceAll(text, "%1", values[0]), "%2", values[1])..., "%6", values[5])
// whenever that is at most `limit` bytes long; a longer result is never built, and the
// answer is nullopt. The rounds on the way may be far longer than either (values that
// fill each other's placeholders grow the text by a factor in each round, and a later
// round may remove it all again): no round's text is ever held.
//
// Each round is worked as a stream that holds at most one pending "%", so what a value
// turns into in the later rounds depends only on which of them hold a "%" when it is
// inserted; that is worked out once per value and such combination, and reused.
// Time: linear in the text and the values (at most 32 combinations for a value) plus the
// result. Memory: the result, and for a combination whose outcome is shorter than its
// value, that outcome (so at most 32 times the values). Does not modify its arguments.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/launcher_texts.h"

using RoundValues = std::array<std::string_view, kPlaceholderCount>;

std::optional<std::string> FillPlaceholders(std::string_view text, const RoundValues& values,
                                            std::size_t limit);
