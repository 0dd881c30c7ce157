// The six placeholder rounds without their texts on the way: the same result as six
// calls of ReplaceAll, a result longer than the limit never built, and rounds that would
// grow past any memory worked out in passing.

#include "launcher/fill_placeholders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/reference/plain_rounds.h"
#include "tests/support/feeding_chain.h"

namespace {

// Far more than any row here builds, far less than the rounds of a feeding chain.
constexpr std::size_t kReferenceBound = 1 << 20;
constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

struct FillCase {
    std::string name;
    std::string text;
    std::vector<std::string> values;  // values 1 to 6; missing ones are empty
    std::string expected;
};

RoundValues ValuesOf(const std::vector<std::string>& values) {
    RoundValues view{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        view[i] = values[i];
    }
    return view;
}

std::string Digit(int round) {
    return std::string(1, static_cast<char>('0' + round));
}

// A "%" that one round holds across a value's edge, for every round that a value can
// reach: ending value j with the digit of round r after it in the text, or standing
// before value j in the text with value j beginning with that digit.
std::vector<FillCase> EdgeCases() {
    std::vector<FillCase> rows;
    for (int round = 2; round <= 6; ++round) {
        for (int value = 1; value < round; ++value) {
            std::vector<std::string> values(6);
            values[static_cast<std::size_t>(round - 1)] = "V";
            values[static_cast<std::size_t>(value - 1)] = "a%";
            rows.push_back({"value " + Digit(value) + " ends in %, round " + Digit(round) +
                                "'s digit after it",
                            "%" + Digit(value) + Digit(round), values, "aV"});
            values[static_cast<std::size_t>(value - 1)] = Digit(round) + "b";
            rows.push_back({"% before value " + Digit(value) + ", which begins with round " +
                                Digit(round) + "'s digit",
                            "%%" + Digit(value), values, "Vb"});
        }
    }
    return rows;
}

std::vector<FillCase> FillCases() {
    std::vector<FillCase> rows = {
        {"no placeholder", "abc", {"x"}, "abc"},
        {"empty text", "", {"x", "y"}, ""},
        {"each placeholder once", "%1 %2 %3 %4 %5 %6", {"a", "b", "c", "d", "e", "f"},
         "a b c d e f"},
        {"a later placeholder inside a value", "%1 %2", {"a%2b", "X"}, "aXb X"},
        {"an earlier one stays", "%1 %2", {"A", "%1"}, "A %1"},
        {"a value's own placeholder stays", "%1", {"x%1y"}, "x%1y"},
        {"%% before a placeholder: the first % stays", "%%1", {"x"}, "%x"},
        {"a lone % at the end", "a%", {}, "a%"},
        {"%% at the end", "%%", {}, "%%"},
        {"% and a digit of no round", "%0%7%9", {"x"}, "%0%7%9"},
        {"a value of % alone before the text's digit", "%12", {"%"}, ""},
        {"% at a value's end, the digit from the next value", "%1%2", {"a%", "3b", "V"}, "aVb"},
        {"% at a value's end, then % and the digit", "%1%2", {"a%", "%3", "V"}, "a%V"},
        {"one value entered with and without a held %", "%1%%1", {"2x", "VW"}, "2xVWx"},
        {"... and shorter after the rounds than before", "%1%%1", {"2%3%3", "V"}, "2V"},
        {"% held by two rounds at once", "%1%2", {"%", "%", "", "x"}, "%%"},
        {"a value ending in % before the text's end", "%1", {"%2%"}, "%"},
        {"a % held to the end by several rounds", "%1", {"%%2"}, "%"},
        {"six rounds of % alone", "%1%2%3%4%5%6", {"%", "%", "%", "%", "%", "%"}, "%%%%%%"},
        {"a chain that removes itself", "[%1]", {"%2%2", "%3%3", "%4%4", "%5%5", "%6%6"}, "[]"},
        {"a chain that doubles in each round", "%1", {"%2%2", "%3%3", "%4%4", "%5%5", "%6%6", "ab"},
         Repeated("ab", 32)},
        {"values shorter after the rounds than before, used often", "%1%1",
         {"%2%2%2%2", "%3%3x%3%3", "", "", "", ""}, Repeated("x", 8)},
    };
    const std::vector<FillCase> edges = EdgeCases();
    rows.insert(rows.end(), edges.begin(), edges.end());
    return rows;
}

TEST(FillPlaceholdersTest, EqualsTheSixRoundsOfReplaceAll) {
    for (const FillCase& row : FillCases()) {
        SCOPED_TRACE("case: " + row.name);
        const RoundValues values = ValuesOf(row.values);
        ASSERT_EQ(PlainRounds(row.text, values, kReferenceBound), row.expected)
            << "the table row itself";
        EXPECT_EQ(FillPlaceholders(row.text, values, kNoLimit), row.expected);
    }
}

TEST(FillPlaceholdersTest, BuildsUpToTheLimitAndNothingLonger) {
    for (const FillCase& row : FillCases()) {
        SCOPED_TRACE("case: " + row.name);
        const RoundValues values = ValuesOf(row.values);
        EXPECT_EQ(FillPlaceholders(row.text, values, row.expected.size()), row.expected);
        if (!row.expected.empty()) {
            EXPECT_EQ(FillPlaceholders(row.text, values, row.expected.size() - 1), std::nullopt);
        }
    }
}

// Each value is its successor's placeholder a thousand times: the rounds would hold
// 2 MB, 2 GB, 2 TB, ... The plain rounds cannot be run; the results are plain to see.
TEST(FillPlaceholdersTest, FeedingChainsBeyondAnyMemory) {
    const std::string p2 = Repeated("%2", 1000);
    const std::string p3 = Repeated("%3", 1000);
    const std::string p4 = Repeated("%4", 1000);
    const std::string p5 = Repeated("%5", 1000);
    const std::string p6 = Repeated("%6", 1000);
    struct ChainCase {
        std::string name;
        std::vector<std::string> values;
        std::size_t limit;
        std::optional<std::string> expected;
    };
    const std::vector<ChainCase> rows = {
        {"the fourth value empty: round 4 removes it all", {p2, p3, p4, ""}, 100, "<    >"},
        {"the fourth value a byte: 10^9 bytes", {p2, p3, p4, "x"}, 98301, std::nullopt},
        {"the same, one byte short of its 1,001,001,007 bytes", {p2, p3, p4, "x"},
         1001001006, std::nullopt},
        {"six rounds deep, the last value empty", {p2, p3, p4, p5, p6, ""}, 100, "<    >"},
        {"the fourth value %: 10^9 of them, never a placeholder", {p2, p3, p4, "%"}, 100,
         std::nullopt},
        {"the second value's own byte stays, a thousand times", {p2, p3 + "y", p4, ""}, 1010,
         "<" + std::string(1000, 'y') + " y   >"},
    };
    for (const ChainCase& row : rows) {
        SCOPED_TRACE("case: " + row.name);
        EXPECT_EQ(FillPlaceholders("<%1 %2 %3 %4 %5>", ValuesOf(row.values), row.limit),
                  row.expected);
    }
}

}  // namespace
