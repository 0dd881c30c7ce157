#include "rules/environment_value.h"

#include <cstring>

#include "rules/short_text.h"

namespace {

struct EnvironmentEntry {
    std::string_view name;
    std::string_view value;
};

EnvironmentEntry SplitEntry(std::string_view entry) {
    const std::size_t equals = entry.substr(0, kShortTextLimit).find('=');
    if (equals == std::string_view::npos) {
        return EnvironmentEntry{std::string_view(), entry};
    }
    return EnvironmentEntry{entry.substr(0, equals), entry.substr(equals + 1)};
}

bool NamesMatch(std::string_view entryName, std::string_view wanted) {
    if (entryName.size() != wanted.size()) {
        return false;
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (AsciiUpper(entryName[i]) != AsciiUpper(wanted[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

char AsciiUpper(char byte) {
    return (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 0x20) : byte;
}

std::size_t EnvironmentBlockLength(const char* block) {
    std::size_t length = 0;
    while (block[length] != '\0') {
        length += std::strlen(block + length) + 1;
    }
    return length + 1;
}

std::string FindEnvironmentValue(std::string_view block, std::string_view name,
                                 const TextEncoding& encoding) {
    std::size_t start = 0;
    while (start < block.size() && block[start] != '\0') {
        std::size_t end = block.find('\0', start);
        if (end == std::string_view::npos) {
            end = block.size();
        }
        const EnvironmentEntry entry = SplitEntry(block.substr(start, end - start));
        if (NamesMatch(entry.name, name)) {
            return CutToShortText(entry.value, encoding);
        }
        start = end + 1;
    }
    return std::string();
}

std::string EnvironmentValueOf(std::string_view block, std::string_view name,
                               const TextEncoding& encoding) {
    return FindEnvironmentValue(block, CutToShortText(name, encoding), encoding);
}
