/*
 * Turns a number into fixed-width hexadecimal; HexDigits sizes a string and lets WriteHexDigits
 * fill it.
 */
#include "rules/hex_digits.h"

void WriteHexDigits(std::uint64_t value, int digits, char* out) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    // Four digits start at shift 12, so 0x1F gives 001F.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        *out++ = kDigits[(value >> shift) & 0xF];
    }
}

std::string HexDigits(std::uint64_t value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    WriteHexDigits(value, digits, text.data());
    return text;
}
