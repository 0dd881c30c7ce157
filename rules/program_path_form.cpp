/*
 * Picks the form of a program path from its length and, after a refusal, from the error code: a
 * path over the limit goes whole first, then at most once in its short form.
 */
#include "rules/program_path_form.h"

namespace {

constexpr std::uint32_t kFileNotFound = 2;
constexpr std::uint32_t kPathNotFound = 3;
constexpr std::uint32_t kInvalidName = 123;
constexpr std::uint32_t kFilenameExceedsRange = 206;
constexpr std::uint32_t kDeclined = 1223;

}  // namespace

bool WithinAnsiLimit(std::size_t length) {
    return length <= kLongestAnsiPath;
}

PathForm FirstStartForm(std::size_t length) {
    return WithinAnsiLimit(length) ? PathForm::AsGiven : PathForm::Whole;
}

bool RefusedForLength(std::uint32_t error) {
    return error == kFileNotFound || error == kPathNotFound || error == kInvalidName ||
           error == kFilenameExceedsRange;
}

bool RefusedButNotDeclined(std::uint32_t error) {
    return error != 0 && error != kDeclined;
}

std::optional<PathForm> NextStartForm(PathForm refused, std::uint32_t error,
                                      LeadsOnRule leadsOn) {
    // The rule is consulted only after Whole; AsGiven and Short end the sequence whatever the
    // error.
    if (refused == PathForm::Whole && leadsOn(error)) {
        return PathForm::Short;
    }
    return std::nullopt;
}

bool ShortFormFits(std::size_t length) {
    return WithinAnsiLimit(length);
}

std::size_t LongestFolderFor(std::size_t nameLength) {
    // The 1 is the joining backslash: an 11-unit name leaves 247, as 247 + 1 + 11 = 259. Testing
    // first keeps the unsigned subtraction from wrapping for names of 259 units or more.
    return nameLength + 1 >= kLongestAnsiPath ? 0 : kLongestAnsiPath - nameLength - 1;
}
