// FindEnvironmentValue on arbitrary blocks. Input: the wanted name, a zero byte, then
// the block's bytes (which need not end with an empty entry); without a zero byte the
// whole input is the name and the block is empty.
//
// Properties: the result never holds more than 255 bytes and equals a plain walk written
// here; in UTF-8 it equals the same walk with a cut that decodes each character and
// keeps 255 of them (a byte that begins no well-formed sequence counting one); a name
// that holds "=" or has 255 bytes or more finds nothing; the case of a..z in the wanted
// name does not matter; the block completed with its closing zeros and
// measured by EnvironmentBlockLength, as the Windows layer hands it over, gives the same
// answer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "rules/environment_value.h"

namespace {

constexpr std::size_t kShort = 255;

char UpperByte(char byte) {
    return (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 'a' + 'A') : byte;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& byte : upper) {
        byte = UpperByte(byte);
    }
    return upper;
}

// The length of the UTF-8 character at `p`, found by decoding it: 1 unless the lead byte
// announces n bytes, n - 1 continuation bytes follow, and the value they make is one that
// n bytes must be used for, no surrogate and at most U+10FFFF.
std::size_t DecodedLength(std::string_view text, std::size_t p) {
    const auto lead = static_cast<unsigned char>(text[p]);
    const std::size_t n = lead < 0x80 ? 1
                          : (lead >> 5) == 0x6 ? 2
                          : (lead >> 4) == 0xE ? 3
                          : (lead >> 3) == 0x1E ? 4
                                               : 1;
    if (n == 1 || p + n > text.size()) {
        return 1;
    }
    std::uint32_t value = lead & (0x7Fu >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto next = static_cast<unsigned char>(text[p + i]);
        if ((next & 0xC0) != 0x80) {
            return 1;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[n] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 1;
    }
    return n;
}

std::string_view ReferenceCut(std::string_view value, bool utf8) {
    if (!utf8) {
        return value.substr(0, kShort);
    }
    std::size_t p = 0;
    for (std::size_t characters = 0; characters < kShort && p < value.size(); ++characters) {
        p += DecodedLength(value, p);
    }
    return value.substr(0, p);
}

// Entry by entry from the first; an entry ends at its zero byte or at the end of the
// bytes, and the walk ends at an empty entry.
std::string ReferenceLookup(std::string_view block, std::string_view wanted, bool utf8) {
    const std::string wantedUpper = Upper(wanted);
    std::size_t p = 0;
    while (p < block.size() && block[p] != '\0') {
        std::size_t end = p;
        while (end < block.size() && block[end] != '\0') {
            ++end;
        }
        std::size_t equals = end;
        for (std::size_t i = p; i < end && i < p + kShort; ++i) {
            if (block[i] == '=') {
                equals = i;
                break;
            }
        }
        const bool hasEquals = equals != end;
        const std::string_view name = hasEquals ? block.substr(p, equals - p) : std::string_view();
        const std::string_view value =
            hasEquals ? block.substr(equals + 1, end - equals - 1) : block.substr(p, end - p);
        if (Upper(name) == wantedUpper) {
            return std::string(ReferenceCut(value, utf8));
        }
        p = end + 1;
    }
    return std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [wanted, block] = SplitAtFirstZero(InputBytes(data, size));

    const std::string found = FindEnvironmentValue(block, wanted, kSingleByteText);
    FuzzCheck(found.size() <= kShort, "the value holds at most 255 bytes");
    FuzzCheck(found == ReferenceLookup(block, wanted, false),
              "the value equals the reference walk's");
    FuzzCheck(FindEnvironmentValue(block, wanted, kUtf8Text) ==
                  ReferenceLookup(block, wanted, true),
              "in UTF-8, the value equals the reference walk's with the decoding cut");
    if (wanted.find('=') != std::string_view::npos || wanted.size() >= kShort) {
        FuzzCheck(found.empty(), "a name with \"=\" or of 255 bytes or more finds nothing");
    }
    FuzzCheck(FindEnvironmentValue(block, Upper(wanted), kSingleByteText) == found,
              "the case of a..z in the wanted name does not matter");

    std::string completed(block);
    completed.append(2, '\0');
    const std::size_t length = EnvironmentBlockLength(completed.c_str());
    FuzzCheck(length <= completed.size(), "the measured block stays inside its bytes");
    FuzzCheck(FindEnvironmentValue(std::string_view(completed.data(), length), wanted,
                                   kSingleByteText) == found,
              "the measured, completed block gives the same value");
    return 0;
}
