/*
 * Splits a command line into tokens in two passes over each token. WalkToken alone knows the
 * quoting rules; MeasureToken runs it to count bytes and CopyToken runs it again to write them, so
 * the two agree on the length. SplitFrom cuts the line at its zero byte, then alternates between
 * skipping separators and walking a token.
 */
#include "rules/split_command_line.h"

namespace {

constexpr char kQuote = '"';

bool IsSeparator(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x01 && value <= 0x20;
}

bool IsQuotePair(std::string_view line, std::size_t position) {
    return position + 1 < line.size() && line[position + 1] == kQuote;
}

// Walks one token from `position`, handing every byte of its text to `emit`.
template <typename Emit>
std::size_t WalkToken(std::string_view line, std::size_t position, Emit emit) {
    bool quoting = false;
    // For a" b"c the quote turns quoting on, the space is kept as text, and the next quote turns
    // quoting off: the token is a bc.
    while (position < line.size()) {
        const char byte = line[position];
        if (IsSeparator(byte) && !quoting) {
            break;
        }
        if (byte == kQuote) {
            // A doubled quote vanishes and leaves quoting as it was.
            if (IsQuotePair(line, position)) {
                position += 2;
            } else {
                quoting = !quoting;
                position += 1;
            }
            continue;
        }
        emit(byte);
        position += 1;
    }
    return position;
}

std::vector<std::string> SplitFrom(std::string_view line, std::size_t skip) {
    line = CommandLineBytes(line);
    std::vector<std::string> tokens;
    std::size_t position = SkipSeparators(line, 0);
    while (position < line.size()) {
        const TokenExtent extent = MeasureToken(line, position);
        if (skip > 0) {
            --skip;
        } else {
            // A token of nothing but quotes has length 0 and is still added, as an empty text.
            std::string text(extent.textLength, '\0');
            CopyToken(line, position, text.data());
            tokens.push_back(std::move(text));
        }
        // A token starts at a byte that is no separator, so extent.end lies beyond position and
        // the loop moves on.
        position = SkipSeparators(line, extent.end);
    }
    return tokens;
}

}  // namespace

std::string_view CommandLineBytes(std::string_view line) {
    return line.substr(0, line.find('\0'));
}

std::size_t SkipSeparators(std::string_view line, std::size_t position) {
    while (position < line.size() && IsSeparator(line[position])) {
        ++position;
    }
    return position;
}

TokenExtent MeasureToken(std::string_view line, std::size_t position) {
    std::size_t length = 0;
    const std::size_t end = WalkToken(line, position, [&length](char) { ++length; });
    return TokenExtent{length, end};
}

void CopyToken(std::string_view line, std::size_t position, char* out) {
    WalkToken(line, position, [&out](char byte) { *out++ = byte; });
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
    return SplitFrom(line, 0);
}

std::vector<std::string> SplitParameters(std::string_view line) {
    return SplitFrom(line, 1);
}
