#pragma once
// The text of the fatal failure report: "An unhandled exception occurred at $" and the
// failing code address in upper-case hexadecimal, with as many digits as an address of
// the build has (8 in the 32-bit program, 16 in the 64-bit one, so none is cut).
// Writes into caller storage and allocates nothing: it runs after memory ran out.

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kFatalFailureTextCapacity = 64;

// Writes the zero-terminated text into `out` and returns its length without the zero.
std::size_t FormatFatalFailureText(std::uintptr_t address, int digits,
                                   char (&out)[kFatalFailureTextCapacity]);
