// ReplaceAll, FillPlaceholders and BuildArgumentString on arbitrary values. Input:
// parameter values, each ended by a zero byte (bytes after the last zero form one more
// value); the parameter count is the number of values. Every input is also read a second
// time with each byte other than zero mapped onto "%", the digits 1 to 7 and "a", so
// values are dense with placeholders, with values that fill each other's and with "%"
// at a value's end before a digit (a placeholder straddling the edge).
//
// Properties, for both readings: ReplaceAll equals a plain left-to-right scan and leaves
// the text as it was when the value is the pattern itself (the whole input as its text,
// the first value as the pattern, the last as what replaces it); BuildArgumentString asks
// ParameterCount once and first, then Parameter(1) up to Parameter(min(6, count)) in
// order and nothing else; its result is the prefix and the six plain rounds of ReplaceAll
// over the template when that is at most 98,301 bytes, and nothing otherwise; the same
// holds of FillPlaceholders over the whole input as its text, at a limit of the plain
// result's length and one byte less; when no value read holds "%", the result is the
// prefix, the fixed head and each of the first six values after one blank. The plain
// rounds run only while no round would build more than a few hundred KB, the bounded
// assembly always: values that feed each other grow the rounds past any memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "host/host_operations.h"
#include "launcher/argument_string.h"
#include "launcher/fill_placeholders.h"
#include "tests/reference/plain_rounds.h"

namespace {

constexpr std::string_view kPrefix = "//NOFULLSCREEN /V2 ";
constexpr std::string_view kHead = "-ni /EXEC:LoadDllFkt(AFZImpTruskAFZ~AFZUpdateTruskWebAFZ)";
constexpr int kPlaceholders = 6;
constexpr std::size_t kLongest = 98301;
// Above the longest argument string, so the plain rounds reach past the limit over the
// template; over the whole input, less serves and keeps the runs quick.
constexpr std::size_t kPlainBound = 128 * 1024;
constexpr std::size_t kTextBound = 16 * 1024;

std::vector<std::string> ValuesOf(std::string_view input) {
    std::vector<std::string> values;
    while (!input.empty()) {
        const TwoTexts parts = SplitAtFirstZero(input);
        values.emplace_back(parts.first);
        input = parts.second;
    }
    return values;
}

std::string Mapped(std::string_view input) {
    constexpr std::string_view kAlphabet = "%%%1234567a";
    std::string mapped(input);
    for (char& byte : mapped) {
        if (byte != '\0') {
            byte = kAlphabet[static_cast<unsigned char>(byte) % kAlphabet.size()];
        }
    }
    return mapped;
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

unsigned NoDirectoryQuestion(void*) {
    FuzzCheck(false, "BuildArgumentString asks nothing about the directory");
    return 0;
}

FileTest NoFileTest(void*, const std::string&) {
    FuzzCheck(false, "BuildArgumentString tests no file");
    return FileTest{};
}

bool NoImage(void*, const std::string&) {
    FuzzCheck(false, "BuildArgumentString reads no image");
    return false;
}

std::string NoEnvironment(void*, const std::string&) {
    FuzzCheck(false, "BuildArgumentString reads no environment");
    return std::string();
}

RunReport NoStart(void*, const std::string&, const std::string&) {
    FuzzCheck(false, "BuildArgumentString starts nothing");
    return RunReport{};
}

RunReport NoElevatedStart(void*, const std::string&, const std::string&, const std::string&) {
    FuzzCheck(false, "BuildArgumentString starts nothing as administrator");
    return RunReport{};
}

void NoBox(void*, const std::string&, const std::string&, unsigned) {
    FuzzCheck(false, "BuildArgumentString shows no box");
}

void NoTrace(void*, const std::string&) {
    FuzzCheck(false, "BuildArgumentString traces nothing");
}

RoundValues RoundValuesOf(const std::vector<std::string>& values) {
    RoundValues view{};
    for (std::size_t i = 0; i < view.size() && i < values.size(); ++i) {
        view[i] = values[i];
    }
    return view;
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

// Any text: the bounded assembly gives the plain rounds' result up to a limit of exactly
// its length, and nothing at one byte less.
void CheckFillPlaceholders(std::string_view text, const RoundValues& values) {
    const std::optional<std::string> plain = PlainRounds(text, values, kTextBound);
    if (!plain) {
        const std::optional<std::string> bounded = FillPlaceholders(text, values, kTextBound);
        if (bounded) {
            FuzzCheck(FillPlaceholders(text, values, bounded->size()) == bounded,
                      "the bounded result stays at a limit of its own length");
        }
        return;
    }
    FuzzCheck(FillPlaceholders(text, values, plain->size()) == plain,
              "FillPlaceholders equals the plain rounds at a limit of their length");
    if (!plain->empty()) {
        FuzzCheck(!FillPlaceholders(text, values, plain->size() - 1),
                  "FillPlaceholders builds nothing past its limit");
    }
}

void CheckArgumentString(const std::vector<std::string>& values) {
    ParameterHost host;
    host.values = values;
    const HostOperations operations{&host,   Count,           Value, NoDirectory,
                                    NoDirectoryQuestion, NoFileTest, NoImage, NoEnvironment,
                                    NoStart, NoElevatedStart, NoBox, NoTrace,
                                    kSingleByteText};
    const std::optional<std::string> arguments = BuildArgumentString(operations);

    const int count = static_cast<int>(host.values.size());
    const int read = count < kPlaceholders ? count : kPlaceholders;
    std::vector<int> expectedAsks;
    for (int i = 1; i <= read; ++i) {
        expectedAsks.push_back(i);
    }
    FuzzCheck(host.countCalls == 1, "ParameterCount is asked exactly once");
    FuzzCheck(host.asked == expectedAsks, "Parameter is asked for 1 to min(6, count) in order");
    FuzzCheck(!arguments || arguments->size() <= kLongest,
              "no argument string is longer than 98,301 bytes");

    const RoundValues view = RoundValuesOf(host.values);
    const std::string text = std::string(kHead) + " %1 %2 %3 %4 %5 %6";
    if (const std::optional<std::string> plain = PlainRounds(text, view, kPlainBound)) {
        const std::string full = std::string(kPrefix) + *plain;
        FuzzCheck(full.size() <= kLongest ? arguments == full : !arguments,
                  "the argument string is the prefix and the six plain rounds, when it fits");
    }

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
}

void CheckAll(std::string_view input) {
    const std::vector<std::string> values = ValuesOf(input);
    CheckReplaceAll(input, values);
    CheckFillPlaceholders(input, RoundValuesOf(values));
    CheckArgumentString(values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = InputBytes(data, size);
    CheckAll(input);
    CheckAll(Mapped(input));
    return 0;
}
