#pragma once
// The target's arguments: the fixed prefix, then the command template with "%1".."%6"
// replaced by the launcher's parameters 1..6 in ascending order; a placeholder past the
// parameter count is removed. Each round searches the whole text as the earlier rounds
// left it, so a later placeholder inside an inserted value is replaced too. Parameters
// after the sixth are dropped. Nothing is quoted, escaped or cut: every value reaches
// the target whole.
//
// An argument string longer than kLongestArgumentString is never built: no Windows could
// start a program with it, and the answer is nullopt. The rounds are worked out without
// building the texts they build on the way (FillPlaceholders), so values that fill each
// other's placeholders cost memory and time in proportion to the command line and the
// result, however large the rounds would grow.
//
// Reads ParameterCount once, then Parameter(i) once for each i from 1 to the smaller of
// 6 and the count, and calls nothing else of the host.

#include <cstddef>
#include <optional>
#include <string>

#include "host/host_operations.h"

// Windows takes at most 32,767 UTF-16 units for a whole command line, and no code page
// needs more than three bytes for one unit.
inline constexpr std::size_t kLongestArgumentString = 32767 * 3;

std::optional<std::string> BuildArgumentString(const HostOperations& host);
