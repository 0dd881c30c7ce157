/*
 * Builds the crash message in the caller's buffer: fixed lead, address digits from WriteHexDigits,
 * then the zero that function leaves out.
 */
#include "rules/fatal_failure_text.h"

#include <string_view>

#include "rules/hex_digits.h"

std::size_t FormatFatalFailureText(std::uintptr_t address, int digits,
                                   char (&out)[kFatalFailureTextCapacity]) {
    constexpr std::string_view kLead = "An unhandled exception occurred at $";
    constexpr int kMostDigits = static_cast<int>(sizeof(std::uintptr_t) * 2);
    // Bounds the write: at most 36 lead characters, 16 digits and the zero, 53 of 64 bytes.
    digits = digits < 1 ? 1 : (digits > kMostDigits ? kMostDigits : digits);
    const std::size_t length = kLead.copy(out, kLead.size());
    WriteHexDigits(address, digits, out + length);
    out[length + static_cast<std::size_t>(digits)] = '\0';
    return length + static_cast<std::size_t>(digits);
}
