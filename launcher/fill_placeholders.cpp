// How the six rounds run without any round's text being built.
//
// The rounds form a pipeline of six stages. The text's bytes go into round 1, one by
// one; what round i lets through goes into round i + 1; what round 6 lets through is the
// result. A round that sees a "%" holds it back until the next byte tells whether the
// two are its placeholder: if they are, the round lets its value through in their place,
// and the value's bytes go on into the later rounds only (a round never searches its own
// value again); if not, the held "%" goes on first and the byte is looked at anew.
//
// A worked example: the text "%1-%2" with value 1 = "%2" and value 2 = "ab" (the others
// empty). The plain rounds give "%2-%2" after round 1 and "ab-ab" after round 2.
//   "%"  round 1 holds it.                                          pending: round 1
//   "1"  round 1's placeholder: value 1 goes into rounds 2 to 6:    pending: none
//          "%"  round 2 holds it.                                   pending: round 2
//          "2"  round 2's placeholder: value 2 goes into rounds 3 to 6, where no round
//               holds a "%", so "ab" goes through them at once:     result "ab"
//   "-"  no round holds a "%", so it goes through all six at once:  result "ab-"
//   "%"  round 1 holds it.                                          pending: round 1
//   "2"  not round 1's digit: round 1 lets its "%" go into round 2, which holds it;
//        then "2" goes on from round 2, which finds its placeholder, and value 2 goes
//        through rounds 3 to 6:                                     result "ab-ab"
// FeedByte below is this walk; FeedBytes takes the shortcut of the "-" step wherever it can.
//
// What a value turns into on its way through the rounds after its own depends only on
// which of those rounds hold a "%" when it goes in, so each value's way is measured once
// for each such combination (ValueOutcome) and reused.
//
// The whole walk runs twice: first measuring the result, which stops as soon as it would
// pass the limit, then writing it into storage of exactly its size.

#include "launcher/fill_placeholders.h"

namespace {

// Bit i - 1 is set while round i holds a "%" that it has not let through yet.
using PendingRounds = unsigned;

constexpr PendingRounds RoundBit(int round) {
    return 1u << (round - 1);
}

// Rounds 1 to `round`.
constexpr PendingRounds RoundsUpTo(int round) {
    return (1u << round) - 1;
}

constexpr char DigitOf(int round) {
    return static_cast<char>('0' + round);
}

// Where the result's bytes go: measuring counts them only; writing also appends them.
struct ResultSink {
    std::string* written = nullptr;  // null while measuring
    std::size_t length = 0;
};

bool IsWriting(const ResultSink& sink) {
    return sink.written != nullptr;
}

// What value i lets through rounds i + 1 to 6 when it goes in while a given combination
// of those rounds holds a "%".
struct ValueOutcome {
    bool measured = false;
    std::size_t length = 0;           // the bytes it adds to the result
    PendingRounds pendingAfter = 0;   // which of rounds i + 1 to 6 hold a "%" after it
    bool kept = false;                // `bytes` holds what it adds
    std::string bytes;
};

// The outcomes of value i are kept by the pending bits of rounds i + 1 to 6 alone.
constexpr std::size_t kLaterRoundCombinations = 1u << (kPlaceholderCount - 1);

struct Rounds {
    const RoundValues& values;
    std::size_t limit;
    bool tooLong = false;  // the result has passed the limit: nothing more is worth doing
    std::array<std::array<ValueOutcome, kLaterRoundCombinations>, kPlaceholderCount> outcomes{};
};

ValueOutcome& OutcomeSlot(Rounds& rounds, int value, PendingRounds pending) {
    const std::size_t laterRounds = pending >> value;
    return rounds.outcomes[static_cast<std::size_t>(value - 1)][laterRounds];
}

// Every byte that reaches a sink is a byte of the result, so the limit holds here.
void CountResultBytes(Rounds& rounds, ResultSink& sink, std::size_t length) {
    sink.length += length;
    if (sink.length > rounds.limit) {
        rounds.tooLong = true;
    }
}

void EmitResultBytes(Rounds& rounds, ResultSink& sink, std::string_view bytes) {
    if (IsWriting(sink)) {
        sink.written->append(bytes);
    }
    CountResultBytes(rounds, sink, bytes.size());
}

void InsertValue(Rounds& rounds, int value, PendingRounds& pending, ResultSink& sink);

// Feeds `byte` into round `round`; what that round lets through goes on into the next,
// and what round 6 lets through is the result.
void FeedByte(Rounds& rounds, char byte, int round, PendingRounds& pending, ResultSink& sink) {
    for (; round <= kPlaceholderCount; ++round) {
        const PendingRounds bit = RoundBit(round);
        if ((pending & bit) != 0) {
            pending &= ~bit;
            if (byte == DigitOf(round)) {
                InsertValue(rounds, round, pending, sink);
                return;
            }
            // No placeholder: the held "%" goes on first, then this byte is looked at anew.
            FeedByte(rounds, '%', round + 1, pending, sink);
        }
        if (byte == '%') {
            pending |= bit;
            return;
        }
    }
    EmitResultBytes(rounds, sink, std::string_view(&byte, 1));
}

// Feeds `bytes` into round `round` and on. While none of those rounds holds a "%", every
// byte up to the next "%" goes through them all unchanged, so that stretch goes to the
// result at once.
void FeedBytes(Rounds& rounds, std::string_view bytes, int round, PendingRounds& pending,
               ResultSink& sink) {
    std::size_t at = 0;
    while (at < bytes.size() && !rounds.tooLong) {
        const bool noRoundFromHereHolds = (pending & ~RoundsUpTo(round - 1)) == 0;
        if (noRoundFromHereHolds) {
            const std::size_t percent = bytes.find('%', at);
            const std::size_t end = percent == std::string_view::npos ? bytes.size() : percent;
            EmitResultBytes(rounds, sink, bytes.substr(at, end - at));
            at = end;
            if (at == bytes.size() || rounds.tooLong) {
                break;
            }
        }
        FeedByte(rounds, bytes[at], round, pending, sink);
        ++at;
    }
}

// Feeds value `value` into the rounds after its own; returns which of them hold a "%"
// once it has gone through.
PendingRounds FeedValueToLaterRounds(Rounds& rounds, int value, PendingRounds pending,
                                     ResultSink& sink) {
    FeedBytes(rounds, rounds.values[static_cast<std::size_t>(value - 1)], value + 1, pending,
              sink);
    return pending & ~RoundsUpTo(value);
}

// Measured on first use; meaningless once the result is known to be too long.
ValueOutcome& OutcomeOf(Rounds& rounds, int value, PendingRounds pending) {
    ValueOutcome& outcome = OutcomeSlot(rounds, value, pending);
    if (!outcome.measured) {
        ResultSink measuring;
        outcome.pendingAfter =
            FeedValueToLaterRounds(rounds, value, pending & ~RoundsUpTo(value), measuring);
        outcome.length = measuring.length;
        outcome.measured = !rounds.tooLong;
    }
    return outcome;
}

// Round `value` has found its placeholder: its value goes into the later rounds.
void InsertValue(Rounds& rounds, int value, PendingRounds& pending, ResultSink& sink) {
    ValueOutcome& outcome = OutcomeOf(rounds, value, pending);
    if (rounds.tooLong) {
        return;
    }
    const std::string_view valueBytes = rounds.values[static_cast<std::size_t>(value - 1)];
    if (!IsWriting(sink) || outcome.length == 0) {
        CountResultBytes(rounds, sink, outcome.length);
    } else if (outcome.length >= valueBytes.size()) {
        // Fed anew each time: the value is no longer than what it writes, so the work
        // stays in proportion to the result.
        FeedValueToLaterRounds(rounds, value, pending, sink);
    } else {
        // Shorter than its value: written once, copied from then on.
        if (!outcome.kept) {
            outcome.bytes.reserve(outcome.length);
            ResultSink keeping{&outcome.bytes};
            FeedValueToLaterRounds(rounds, value, pending, keeping);
            outcome.kept = true;
        }
        sink.written->append(outcome.bytes);
        CountResultBytes(rounds, sink, outcome.length);
    }
    pending = (pending & RoundsUpTo(value)) | outcome.pendingAfter;
}

// The text through all six rounds into `sink`.
void RunRounds(Rounds& rounds, std::string_view text, ResultSink& sink) {
    PendingRounds pending = 0;
    FeedBytes(rounds, text, 1, pending, sink);
    if (rounds.tooLong) {
        return;
    }
    // At the end of its text each round lets through the "%" it still holds, which the
    // next round takes as the last byte of its own text.
    for (int round = 1; round <= kPlaceholderCount; ++round) {
        if ((pending & RoundBit(round)) != 0) {
            pending &= ~RoundBit(round);
            FeedByte(rounds, '%', round + 1, pending, sink);
        }
    }
}

// The first walk: the result's length, or nothing once it passes the limit.
std::optional<std::size_t> MeasureResult(Rounds& rounds, std::string_view text) {
    ResultSink measuring;
    RunRounds(rounds, text, measuring);
    if (rounds.tooLong) {
        return std::nullopt;
    }
    return measuring.length;
}

// The second walk, into storage of the measured length.
std::string WriteResult(Rounds& rounds, std::string_view text, std::size_t length) {
    std::string result;
    result.reserve(length);
    ResultSink writing{&result};
    RunRounds(rounds, text, writing);
    return result;
}

}  // namespace

std::optional<std::string> FillPlaceholders(std::string_view text, const RoundValues& values,
                                            std::size_t limit) {
    Rounds rounds{values, limit};
    const std::optional<std::size_t> length = MeasureResult(rounds, text);
    if (!length) {
        return std::nullopt;
    }
    return WriteResult(rounds, text, *length);
}
