/*
 * Finds character boundaries in UTF-8, double-byte and single-byte text. CharacterLength picks the
 * rule by the encoding, and BytesOfCharacters and EndsWithCharacter walk the text with it from the
 * start, because a byte in the middle does not tell whether it begins a character. Single-byte
 * text skips the walk.
 */
#include "rules/text_encoding.h"

namespace {

bool InRange(std::string_view text, std::size_t position, unsigned char low, unsigned char high) {
    if (position >= text.size()) {
        return false;
    }
    const auto byte = static_cast<unsigned char>(text[position]);
    return byte >= low && byte <= high;
}

// The well-formed UTF-8 sequences: the lead byte decides the range of the second byte
// (which keeps out overlong forms, surrogates and values above U+10FFFF); every later
// byte is a plain continuation byte.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t position) {
    // Reads without a bounds check, so position must lie inside the text.
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead <= 0x7F) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 fails here, as 80 is below A0. The lead then counts as one character, and the
        // walk goes on at the next byte.
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 1;
    }
    if (!InRange(text, position + 1, secondLow, secondHigh)) {
        return 1;
    }
    for (std::size_t next = 2; next < length; ++next) {
        if (!InRange(text, position + next, 0x80, 0xBF)) {
            return 1;
        }
    }
    return length;
}

bool EveryCharacterIsOneByte(const TextEncoding& encoding) {
    // An empty first range means that the list holds no lead bytes.
    return !encoding.utf8 && encoding.leadBytes[0].first == 0;
}

}  // namespace

bool IsLeadByte(unsigned char byte, const TextEncoding& encoding) {
    for (const LeadByteRange& range : encoding.leadBytes) {
        // The list ends here. Without this stop an unused {0, 0} entry would match the zero byte.
        if (range.first == 0) {
            return false;
        }
        if (byte >= range.first && byte <= range.last) {
            return true;
        }
    }
    return false;
}

std::size_t CharacterLength(std::string_view text, std::size_t position,
                            const TextEncoding& encoding) {
    if (encoding.utf8) {
        return Utf8SequenceLength(text, position);
    }
    // The second byte must exist, so a walk never steps past the end of the text.
    const bool pair = position + 1 < text.size() &&
                      IsLeadByte(static_cast<unsigned char>(text[position]), encoding);
    return pair ? 2 : 1;
}

std::size_t BytesOfCharacters(std::string_view text, std::size_t count,
                              const TextEncoding& encoding) {
    if (EveryCharacterIsOneByte(encoding)) {
        return count < text.size() ? count : text.size();
    }
    std::size_t position = 0;
    // Each step is at least one byte and stays within the text, so the result is at most
    // text.size() and fits a substr call.
    for (std::size_t seen = 0; seen < count && position < text.size(); ++seen) {
        position += CharacterLength(text, position, encoding);
    }
    return position;
}

bool EndsWithCharacter(std::string_view text, char character, const TextEncoding& encoding) {
    if (text.empty() || text.back() != character) {
        return false;
    }
    // The byte comparison above is enough where no character is longer than one byte.
    if (EveryCharacterIsOneByte(encoding)) {
        return true;
    }
    // Only a walk from the start tells where the last character begins.
    std::size_t last = 0;
    // With 83 as a lead byte, the text 83 5C ends in the byte of a backslash, but the walk steps
    // over both bytes at once: last stays 0, not 1, and the answer is false.
    for (std::size_t next = 0; next < text.size(); next += CharacterLength(text, next, encoding)) {
        last = next;
    }
    return last == text.size() - 1;
}
