// SplitCommandLine on arbitrary bytes. The input is the command line itself.
//
// Properties: the tokens equal those of a reference splitter written here byte by byte
// from the rules; no token holds a quote or a zero byte; a separator byte stands in a
// token only where quoting was on; SplitParameters is the split without its first token;
// every token in double quotes, joined by single blanks, splits back into the same tokens.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "rules/split_command_line.h"

namespace {

bool IsSeparatorByte(unsigned char byte) {
    return byte >= 0x01 && byte <= 0x20;
}

struct ReferenceToken {
    std::string text;
    std::vector<bool> quoted;  // per byte of `text`: was quoting on when it was taken
};

// The rules read as a state machine over indices; shares no code with the real splitter.
std::vector<ReferenceToken> ReferenceSplit(const std::uint8_t* data, std::size_t size) {
    std::size_t end = 0;
    while (end < size && data[end] != 0) {
        ++end;
    }
    std::vector<ReferenceToken> tokens;
    std::size_t p = 0;
    for (;;) {
        while (p < end && IsSeparatorByte(data[p])) {
            ++p;
        }
        if (p == end) {
            return tokens;
        }
        ReferenceToken token;
        bool quoting = false;
        while (p < end) {
            const unsigned char byte = data[p];
            if (IsSeparatorByte(byte) && !quoting) {
                break;
            }
            if (byte == '"' && p + 1 < end && data[p + 1] == '"') {
                p += 2;
            } else if (byte == '"') {
                quoting = !quoting;
                p += 1;
            } else {
                token.text.push_back(static_cast<char>(byte));
                token.quoted.push_back(quoting);
                p += 1;
            }
        }
        tokens.push_back(std::move(token));
    }
}

std::string QuotedAndJoined(const std::vector<std::string>& tokens) {
    std::string line;
    for (const std::string& token : tokens) {
        if (!line.empty()) {
            line.push_back(' ');
        }
        line.append(1, '"').append(token).append(1, '"');
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line = InputBytes(data, size);
    const std::vector<std::string> tokens = SplitCommandLine(line);
    const std::vector<ReferenceToken> reference = ReferenceSplit(data, size);

    FuzzCheck(tokens.size() == reference.size(), "token count equals the reference's");
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        FuzzCheck(tokens[t] == reference[t].text, "token text equals the reference's");
        for (std::size_t b = 0; b < tokens[t].size(); ++b) {
            const auto byte = static_cast<unsigned char>(tokens[t][b]);
            FuzzCheck(byte != '"', "no token holds a quote");
            FuzzCheck(byte != 0, "no token holds a zero byte");
            FuzzCheck(!IsSeparatorByte(byte) || reference[t].quoted[b],
                      "a separator byte stands in a token only inside quoting");
        }
    }

    const std::vector<std::string> parameters = SplitParameters(line);
    FuzzCheck(tokens.empty() ? parameters.empty()
                             : parameters == std::vector<std::string>(tokens.begin() + 1, tokens.end()),
              "SplitParameters drops exactly the program-name token");

    FuzzCheck(SplitCommandLine(QuotedAndJoined(tokens)) == tokens,
              "quoted tokens joined by blanks split back into the same tokens");
    return 0;
}
