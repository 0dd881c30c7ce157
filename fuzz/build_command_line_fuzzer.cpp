// BuildCommandLine on arbitrary paths and arguments. Input: the path, a zero byte, then
// the arguments; without a zero byte the whole input is the path and the arguments are
// empty.
//
// Properties: the command line begins with the whole path in double quotes, or with the
// path unchanged when it holds a quote, then two blanks, then the arguments whole and
// nothing else; and for a path without a quote the launcher's own splitting takes the
// whole path back as the first token, whatever blanks or control bytes it holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "rules/build_command_line.h"
#include "rules/split_command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [path, arguments] = SplitAtFirstZero(InputBytes(data, size));

    const std::string line = BuildCommandLine(path, arguments);
    const bool holdsQuote = path.find('"') != std::string_view::npos;
    const std::string head =
        holdsQuote ? std::string(path) : "\"" + std::string(path) + "\"";
    FuzzCheck(line.size() == head.size() + 2 + arguments.size(),
              "the command line is the path part, two blanks and the arguments");
    FuzzCheck(line.compare(0, head.size(), head) == 0,
              "the command line begins with the whole path, quoted unless it holds a quote");
    FuzzCheck(line.compare(head.size(), 2, "  ") == 0, "two blanks follow the path");
    FuzzCheck(line.compare(head.size() + 2, std::string::npos, arguments) == 0,
              "the arguments follow whole");

    if (!holdsQuote) {
        const std::vector<std::string> tokens = SplitCommandLine(line);
        FuzzCheck(!tokens.empty() && tokens[0] == path,
                  "the whole path comes back as the first token");
    }
    return 0;
}
