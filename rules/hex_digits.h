#pragma once
// Numbers as upper-case hexadecimal digits, as the trace, the exit code and the fatal
// failure report show them. A fixed number of digits, the lowest ones: leading zeros are
// written, higher digits are not. Pure functions: no platform call.

#include <cstdint>
#include <string>

// Writes the lowest `digits` (1 to 16) hexadecimal digits of `value` into `out`, highest
// first, and nothing else: no terminating zero. Allocates nothing, so the fatal failure
// report can write with it after memory ran out.
void WriteHexDigits(std::uint64_t value, int digits, char* out);

// The same digits as a text.
std::string HexDigits(std::uint64_t value, int digits);
