// ReplaceAll and BuildArgumentString on arbitrary values. Input: parameter values, each
// ended by a zero byte (bytes after the last zero form one more value); the parameter
// count is the number of values. ReplaceAll also runs over the whole input as its text,
// with the first value as the pattern (so it occurs at least once) and the last value
// as what replaces it.
//
// Properties: ReplaceAll equals a plain left-to-right scan and leaves the text as it was
// when the value is the pattern itself; BuildArgumentString asks ParameterCount once and
// first, then Parameter(1) up to Parameter(min(6, count)) in order and nothing else, and
// its result equals six rounds of that scan over the template; when no value read holds
// "%", the result is the prefix, the fixed head and each of the first six values after
// one blank, at its place.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "host/host_operations.h"
#include "launcher/argument_string.h"
#include "launcher/replace_all.h"

namespace {

constexpr std::string_view kPrefix = "//NOFULLSCREEN /V2 ";
constexpr std::string_view kHead = "-ni /EXEC:LoadDllFkt(AFZImpTruskAFZ~AFZUpdateTruskWebAFZ)";
constexpr int kPlaceholders = 6;

std::vector<std::string> ValuesOf(std::string_view input) {
    std::vector<std::string> values;
    while (!input.empty()) {
        const TwoTexts parts = SplitAtFirstZero(input);
        values.emplace_back(parts.first);
        input = parts.second;
    }
    return values;
}

std::string ReferenceReplaceAll(std::string_view text, std::string_view pattern,
                                std::string_view value) {
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, pattern.size(), pattern) == 0) {
            result.append(value);
            i += pattern.size();
        } else {
            result.push_back(text[i]);
            i += 1;
        }
    }
    return result;
}

// Answers ParameterCount and Parameter from the values and notes the order of the calls;
// any other operation breaks the contract of BuildArgumentString.
struct ParameterHost {
    std::vector<std::string> values;
    int countCalls = 0;
    std::vector<int> asked;
};

ParameterHost& HostOf(void* context) {
    return *static_cast<ParameterHost*>(context);
}

int Count(void* context) {
    ParameterHost& host = HostOf(context);
    FuzzCheck(host.asked.empty(), "ParameterCount comes before every Parameter");
    host.countCalls += 1;
    return static_cast<int>(host.values.size());
}

std::string Value(void* context, int index) {
    ParameterHost& host = HostOf(context);
    host.asked.push_back(index);
    const bool inTable = index >= 1 && index <= static_cast<int>(host.values.size());
    return inTable ? host.values[static_cast<std::size_t>(index - 1)] : std::string();
}

std::string NoDirectory(void*) {
    FuzzCheck(false, "BuildArgumentString asks for no directory");
    return std::string();
}

bool NoFile(void*, const std::string&) {
    FuzzCheck(false, "BuildArgumentString tests no file");
    return false;
}

std::string NoEnvironment(void*, const std::string&) {
    FuzzCheck(false, "BuildArgumentString reads no environment");
    return std::string();
}

void NoStart(void*, const std::string&, const std::string&) {
    FuzzCheck(false, "BuildArgumentString starts nothing");
}

void NoBox(void*, const std::string&, const std::string&, unsigned) {
    FuzzCheck(false, "BuildArgumentString shows no box");
}

std::string ReferenceArguments(const std::vector<std::string>& values) {
    std::string working = std::string(kHead) + " %1 %2 %3 %4 %5 %6";
    for (int i = 1; i <= kPlaceholders; ++i) {
        const bool present = i <= static_cast<int>(values.size());
        working = ReferenceReplaceAll(working, "%" + std::to_string(i),
                                      present ? values[static_cast<std::size_t>(i - 1)] : "");
    }
    return std::string(kPrefix) + working;
}

void CheckReplaceAll(std::string_view text, const std::vector<std::string>& values) {
    if (values.empty() || values.front().empty()) {
        return;
    }
    const std::string& pattern = values.front();
    const std::string& value = values.back();
    FuzzCheck(ReplaceAll(text, pattern, value) == ReferenceReplaceAll(text, pattern, value),
              "ReplaceAll equals the left-to-right scan");
    FuzzCheck(ReplaceAll(text, pattern, pattern) == text,
              "replacing the pattern by itself leaves the text unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ParameterHost host;
    const std::string_view input = InputBytes(data, size);
    host.values = ValuesOf(input);
    CheckReplaceAll(input, host.values);

    // NoFile stands for both file questions, the existence and the image.
    const HostOperations operations{&host,  Count,         Value,   NoDirectory, NoFile,
                                    NoFile, NoEnvironment, NoStart, NoBox,       kSingleByteText};
    const std::string arguments = BuildArgumentString(operations);

    const int count = static_cast<int>(host.values.size());
    const int read = count < kPlaceholders ? count : kPlaceholders;
    std::vector<int> expectedAsks;
    for (int i = 1; i <= read; ++i) {
        expectedAsks.push_back(i);
    }
    FuzzCheck(host.countCalls == 1, "ParameterCount is asked exactly once");
    FuzzCheck(host.asked == expectedAsks, "Parameter is asked for 1 to min(6, count) in order");
    FuzzCheck(arguments == ReferenceArguments(host.values),
              "the argument string equals six rounds of the scan over the template");

    std::string placed = std::string(kPrefix) + std::string(kHead);
    bool anyPercent = false;
    for (int i = 1; i <= kPlaceholders; ++i) {
        const std::string value = i <= read ? host.values[static_cast<std::size_t>(i - 1)] : "";
        anyPercent = anyPercent || value.find('%') != std::string::npos;
        placed.append(1, ' ').append(value);
    }
    if (!anyPercent) {
        FuzzCheck(arguments == placed, "each of the first six values stands at its place");
    }
    return 0;
}
