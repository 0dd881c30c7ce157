#pragma once
// How the process's ANSI text is made of characters. Windows hands the launcher its text
// in the code page the process runs in: UTF-8 where the manifest's code page setting is
// honoured, the system's ANSI code page elsewhere. The host tells the rules which one it
// is; the rules never ask the platform themselves.

#include <cstddef>
#include <string_view>

struct TextEncoding {
    // Text is UTF-8. Otherwise every byte is one character.
    bool utf8 = false;
};

inline constexpr TextEncoding kSingleByteText{false};
inline constexpr TextEncoding kUtf8Text{true};

// The number of bytes of the character that starts at `position` (< text.size()): in
// UTF-8 the length of a well-formed sequence, and 1 for a byte that begins none, so a
// byte that is no valid UTF-8 counts as a character of its own.
std::size_t CharacterLength(std::string_view text, std::size_t position,
                            const TextEncoding& encoding);

// The number of bytes that the first `count` characters of `text` take (all of `text`
// when it holds fewer). Never ends inside a character.
std::size_t BytesOfCharacters(std::string_view text, std::size_t count,
                              const TextEncoding& encoding);
