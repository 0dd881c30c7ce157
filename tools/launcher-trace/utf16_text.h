#pragma once
// UTF-8 and UTF-16, both ways, for the tool's text: Windows hands it and takes from it
// UTF-16, its output file is UTF-8. Exact both ways for every valid text; what is not
// valid is shown, never replaced by a look-alike. Pure functions: no platform call.

#include <string>
#include <string_view>

// `text` in UTF-8. A surrogate without its partner, which no UTF-8 can hold but a
// Windows file name can, is written as \uXXXX with four upper-case hexadecimal digits.
std::string Utf8Of(std::u16string_view text);

// `text`, valid UTF-8, in UTF-16. Each byte that is no part of a well-formed UTF-8
// sequence (a stray continuation byte, an overlong or cut sequence, a surrogate or a
// value above U+10FFFF) becomes U+FFFD; the tool's lines hold no such byte (tool_lines.h).
std::u16string Utf16Of(std::string_view text);

