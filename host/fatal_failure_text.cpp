#include "host/fatal_failure_text.h"

#include <string_view>

std::size_t FormatFatalFailureText(std::uintptr_t address, int digits,
                                   char (&out)[kFatalFailureTextCapacity]) {
    constexpr std::string_view kLead = "An unhandled exception occurred at $";
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    constexpr int kMostDigits = static_cast<int>(sizeof(std::uintptr_t) * 2);
    digits = digits < 1 ? 1 : (digits > kMostDigits ? kMostDigits : digits);
    std::size_t length = kLead.copy(out, kLead.size());
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out[length++] = kHexDigits[(address >> shift) & 0xF];
    }
    out[length] = '\0';
    return length;
}
