#pragma once
// Environment lookup over a raw ANSI environment block: entries of non-zero bytes,
// each ended by a zero byte, the whole block ended by one more zero (an empty entry).
//
// An entry's name part is what stands before the first "=" within its first 255 bytes;
// it is empty when the entry begins with "=" or holds no "=" there. Its value is what
// follows that "=" up to the entry's end, or the whole entry when there is no such "=",
// cut to 255 characters of the block's encoding. Names are compared after ASCII
// upper-casing (a..z only): the first entry whose name matches wins. Pure functions over
// bytes: no platform call.

#include <cstddef>
#include <string>
#include <string_view>

#include "rules/text_encoding.h"

// The byte with a..z raised to A..Z; every other byte, 0x80..0xFF included, unchanged.
char AsciiUpper(char byte);

// The length of the block that starts at `block`, up to and including the zero byte of
// its closing empty entry. `block` must point at a block that ends with an empty entry.
std::size_t EnvironmentBlockLength(const char* block);

// The value of the first entry of `block` whose name part equals `name` without regard
// to the case of a..z; the empty text when none does. The walk stops at the empty entry
// or at the end of `block`, whichever comes first; bytes after the last zero form one
// more entry. Never returns more than 255 characters.
std::string FindEnvironmentValue(std::string_view block, std::string_view name,
                                 const TextEncoding& encoding);

// The EnvironmentValue operation over a block the host has obtained: the wanted name
// passes through a short text on its way (cut to 255 characters), then is looked up.
std::string EnvironmentValueOf(std::string_view block, std::string_view name,
                               const TextEncoding& encoding);
