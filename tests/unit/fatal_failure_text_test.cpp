// The fatal failure report's text: fixed lead, then every digit of the address.

#include "rules/fatal_failure_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Formats an address into a buffer of the declared capacity and checks the closing zero at the
// returned length, which therefore does not count it. The tests compare the resulting text for
// ordinary digit counts and for counts out of range.
std::string Text(std::uintptr_t address, int digits) {
    char out[kFatalFailureTextCapacity];
    const std::size_t length = FormatFatalFailureText(address, digits, out);
    EXPECT_EQ(out[length], '\0');
    return std::string(out, length);
}

TEST(FatalFailureTextTest, WritesTheAddressWithAllItsDigits) {
    EXPECT_EQ(Text(0x0040A1F3u, 8), "An unhandled exception occurred at $0040A1F3");
    EXPECT_EQ(Text(0, 8), "An unhandled exception occurred at $00000000");
    EXPECT_EQ(Text(0xFFFFFFFFu, 8), "An unhandled exception occurred at $FFFFFFFF");
    if constexpr (sizeof(std::uintptr_t) == 8) {
        EXPECT_EQ(Text(static_cast<std::uintptr_t>(0x00007FF6'12AB34CDull), 16),
                  "An unhandled exception occurred at $00007FF612AB34CD");
    }
}

TEST(FatalFailureTextTest, NeverWritesMoreDigitsThanAnAddressHas) {
    // 99 is cut to two digits per address byte, after a lead of 36 characters including the $: 44
    // in all for 4-byte addresses, 52 for 8-byte ones.
    const std::string text = Text(0x12345678u, 99);
    EXPECT_EQ(text.size(), 36u + sizeof(std::uintptr_t) * 2);
    EXPECT_EQ(Text(0xABu, 0), "An unhandled exception occurred at $B");
}

}  // namespace
