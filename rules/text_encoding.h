#pragma once
// How the process's ANSI text is made of characters. Windows hands the launcher its text
// in the code page the process runs in: UTF-8 where the manifest's code page setting is
// honoured, the system's ANSI code page elsewhere, which may be a double-byte one
// (Japanese, Chinese, Korean). The host tells the rules which one it is; the rules never
// ask the platform themselves.

#include <array>
#include <cstddef>
#include <string_view>

// Bytes from `first` to `last`, both included, that begin a two-byte character.
struct LeadByteRange {
    unsigned char first = 0;
    unsigned char last = 0;

    bool operator==(const LeadByteRange&) const = default;
};

// A Windows code page describes its lead bytes in at most six ranges.
inline constexpr std::size_t kMostLeadByteRanges = 6;

struct TextEncoding {
    // Text is UTF-8. Otherwise a character is one byte, or two where it begins with a
    // lead byte.
    bool utf8 = false;
    // The lead bytes of a double-byte code page; the first {0, 0} ends the list. None in
    // UTF-8 or in a single-byte code page.
    std::array<LeadByteRange, kMostLeadByteRanges> leadBytes{};

    bool operator==(const TextEncoding&) const = default;
};

inline constexpr TextEncoding kSingleByteText{false};
inline constexpr TextEncoding kUtf8Text{true};

// True when `byte` begins a two-byte character of a double-byte code page.
bool IsLeadByte(unsigned char byte, const TextEncoding& encoding);

// The number of bytes of the character that starts at `position` (< text.size()): in
// UTF-8 the length of a well-formed sequence, and 1 for a byte that begins none, so a
// byte that is no valid UTF-8 counts as a character of its own; in a double-byte code
// page 2 for a lead byte with a byte after it, and 1 otherwise (a lead byte that ends the
// text counts as a character of its own).
std::size_t CharacterLength(std::string_view text, std::size_t position,
                            const TextEncoding& encoding);

// The number of bytes that the first `count` characters of `text` take (all of `text`
// when it holds fewer). Never ends inside a character.
std::size_t BytesOfCharacters(std::string_view text, std::size_t count,
                              const TextEncoding& encoding);

// True when the last character of `text` is the one-byte character `character`; a byte
// of that value that is the second byte of a two-byte character does not count.
bool EndsWithCharacter(std::string_view text, char character, const TextEncoding& encoding);
