#pragma once
// The launcher's own command-line splitting. It follows no other convention:
//   - bytes 0x01..0x20 separate tokens outside quoting and are kept inside it;
//   - a quote (0x22) switches quoting and is never part of a token;
//   - two quotes in a row vanish, inside and outside quoting, without switching it;
//   - a token ends only at a separator outside quoting or at the end of the line,
//     so quoted and unquoted stretches next to each other join into one token;
//   - the backslash is an ordinary byte; quoting still on at the end is no error.
// The line ends at its first zero byte. Pure functions over bytes: no platform call.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Where the token that starts at a given position ends, and how long its text is.
struct TokenExtent {
    std::size_t textLength;  // bytes the token's text holds (quotes removed)
    std::size_t end;         // position just after the token in the line
};

// The line up to (not including) its first zero byte.
std::string_view CommandLineBytes(std::string_view line);

// The first position at or after `position` that holds no separator byte.
std::size_t SkipSeparators(std::string_view line, std::size_t position);

// Measures the token that starts at `position` (a non-separator byte) without copying it.
TokenExtent MeasureToken(std::string_view line, std::size_t position);

// Writes the text of the token that starts at `position` into `out`, which must hold
// exactly MeasureToken(line, position).textLength bytes.
void CopyToken(std::string_view line, std::size_t position, char* out);

// Every token of the line in order, the program-name token first.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The tokens after the program-name token, which is only measured, never copied.
// Each token is measured first and then copied into storage of exactly its size.
std::vector<std::string> SplitParameters(std::string_view line);
