#pragma once
// The lead bytes of the double-byte ANSI code pages of East Asian Windows, as Windows
// describes them (GetCPInfo): the unit tests run the rules with them, and the host
// tests check them against the system's own answer.

#include "rules/text_encoding.h"

// Japanese (Shift JIS): 0xA1..0xDF are one-byte katakana between the two ranges.
inline constexpr TextEncoding kCodePage932{false, {{{0x81, 0x9F}, {0xE0, 0xFC}}}};
// Simplified Chinese (GBK).
inline constexpr TextEncoding kCodePage936{false, {{{0x81, 0xFE}}}};
// Korean (Unified Hangul Code).
inline constexpr TextEncoding kCodePage949{false, {{{0x81, 0xFE}}}};
// Traditional Chinese (Big5).
inline constexpr TextEncoding kCodePage950{false, {{{0x81, 0xFE}}}};
