// FindEnvironmentValue on arbitrary blocks. Input: the wanted name, a zero byte, then
// the block's bytes (which need not end with an empty entry); without a zero byte the
// whole input is the name and the block is empty.
//
// Properties: the result never holds more than 255 bytes and equals a plain walk written
// here; a name that holds "=" or has 255 bytes or more finds nothing; the case of a..z in
// the wanted name does not matter; the block completed with its closing zeros and
// measured by EnvironmentBlockLength, as the Windows layer hands it over, gives the same
// answer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "host/find_environment_value.h"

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

// Entry by entry from the first; an entry ends at its zero byte or at the end of the
// bytes, and the walk ends at an empty entry.
std::string ReferenceLookup(std::string_view block, std::string_view wanted) {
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
            return std::string(value.substr(0, kShort));
        }
        p = end + 1;
    }
    return std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [wanted, block] = SplitAtFirstZero(InputBytes(data, size));

    const std::string found = FindEnvironmentValue(block, wanted);
    FuzzCheck(found.size() <= kShort, "the value holds at most 255 bytes");
    FuzzCheck(found == ReferenceLookup(block, wanted), "the value equals the reference walk's");
    if (wanted.find('=') != std::string_view::npos || wanted.size() >= kShort) {
        FuzzCheck(found.empty(), "a name with \"=\" or of 255 bytes or more finds nothing");
    }
    FuzzCheck(FindEnvironmentValue(block, Upper(wanted)) == found,
              "the case of a..z in the wanted name does not matter");

    std::string completed(block);
    completed.append(2, '\0');
    const std::size_t length = EnvironmentBlockLength(completed.c_str());
    FuzzCheck(length <= completed.size(), "the measured block stays inside its bytes");
    FuzzCheck(FindEnvironmentValue(std::string_view(completed.data(), length), wanted) == found,
              "the measured, completed block gives the same value");
    return 0;
}
