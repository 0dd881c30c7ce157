#include "launcher/fill_placeholders.h"

namespace {

// Bit i - 1 is set while round i holds a "%" that it has not passed on: the last byte it
// received was a "%", and only the next one tells whether that began a placeholder.
using Pending = unsigned;

constexpr Pending RoundBit(int round) {
    return 1u << (round - 1);
}

constexpr Pending RoundsUpTo(int round) {
    return (1u << round) - 1;
}

constexpr char DigitOf(int round) {
    return static_cast<char>('0' + round);
}

// What value i adds to the result on its way through rounds i + 1 to 6, when it enters
// them with one combination of pending "%" in those rounds.
struct Outcome {
    bool known = false;
    std::size_t length = 0;
    Pending after = 0;  // the pending "%" of rounds i + 1 to 6 once it has gone through
    bool kept = false;  // `text` holds the bytes it adds
    std::string text;
};

// Where the bytes of the result go: counted only, or also appended to `text`.
struct Output {
    std::string* text = nullptr;
    std::size_t length = 0;
};

struct Rounds {
    const RoundValues& values;
    std::size_t limit;
    bool tooLong = false;  // some output passed the limit: the result would too
    // [i - 1][pending >> i]: only the rounds after i matter to value i.
    std::array<std::array<Outcome, 1u << (kPlaceholderCount - 1)>, kPlaceholderCount> outcomes{};
};

// Every output counted here is part of the result, so none may pass the limit.
void Add(Rounds& rounds, Output& out, std::size_t length) {
    out.length += length;
    if (out.length > rounds.limit) {
        rounds.tooLong = true;
    }
}

void Put(Rounds& rounds, Output& out, std::string_view bytes) {
    if (out.text != nullptr) {
        out.text->append(bytes);
    }
    Add(rounds, out, bytes.size());
}

void Insert(Rounds& rounds, int value, Pending& pending, Output& out);

// Hands `byte` to round `round`; what that round passes on goes to the next one, and what
// the last round passes on is the result.
void Pass(Rounds& rounds, char byte, int round, Pending& pending, Output& out) {
    for (; round <= kPlaceholderCount; ++round) {
        const Pending bit = RoundBit(round);
        if ((pending & bit) != 0) {
            pending &= ~bit;
            if (byte == DigitOf(round)) {
                Insert(rounds, round, pending, out);
                return;
            }
            // No placeholder: the held "%" goes on first, then this byte is looked at anew.
            Pass(rounds, '%', round + 1, pending, out);
        }
        if (byte == '%') {
            pending |= bit;
            return;
        }
    }
    Put(rounds, out, std::string_view(&byte, 1));
}

// `bytes` into round `round` and on, one by one; but while none of those rounds holds a
// "%", every byte up to the next "%" goes through them all unchanged, and at once.
void PassBytes(Rounds& rounds, std::string_view bytes, int round, Pending& pending, Output& out) {
    std::size_t at = 0;
    while (at < bytes.size() && !rounds.tooLong) {
        if ((pending & ~RoundsUpTo(round - 1)) == 0) {
            const std::size_t percent = bytes.find('%', at);
            const std::size_t end = percent == std::string_view::npos ? bytes.size() : percent;
            Put(rounds, out, bytes.substr(at, end - at));
            at = end;
            if (at == bytes.size() || rounds.tooLong) {
                break;
            }
        }
        Pass(rounds, bytes[at], round, pending, out);
        ++at;
    }
}

// Value `value` into the rounds after its own; returns their pending "%" once it has gone
// through.
Pending PassValue(Rounds& rounds, int value, Pending pending, Output& out) {
    PassBytes(rounds, rounds.values[value - 1], value + 1, pending, out);
    return pending & ~RoundsUpTo(value);
}

// Worked out once, by counting; meaningless once the result is known to be too long.
Outcome& OutcomeOf(Rounds& rounds, int value, Pending pending) {
    Outcome& outcome = rounds.outcomes[value - 1][pending >> value];
    if (!outcome.known) {
        Output counted;
        outcome.after = PassValue(rounds, value, pending & ~RoundsUpTo(value), counted);
        outcome.length = counted.length;
        outcome.known = !rounds.tooLong;
    }
    return outcome;
}

// Round `value` has found its placeholder: the value goes into the later rounds.
void Insert(Rounds& rounds, int value, Pending& pending, Output& out) {
    Outcome& outcome = OutcomeOf(rounds, value, pending);
    if (rounds.tooLong) {
        return;
    }
    if (out.text == nullptr || outcome.length == 0) {
        Add(rounds, out, outcome.length);
    } else if (outcome.length >= rounds.values[value - 1].size()) {
        // Written anew each time: the value is no longer than what it writes, so the work
        // stays in proportion to the result.
        PassValue(rounds, value, pending, out);
    } else {
        // Shorter than its value: written once, copied from then on.
        if (!outcome.kept) {
            outcome.text.reserve(outcome.length);
            Output kept{&outcome.text};
            PassValue(rounds, value, pending, kept);
            outcome.kept = true;
        }
        out.text->append(outcome.text);
        Add(rounds, out, outcome.length);
    }
    pending = (pending & RoundsUpTo(value)) | outcome.after;
}

void PassText(Rounds& rounds, std::string_view text, Output& out) {
    Pending pending = 0;
    PassBytes(rounds, text, 1, pending, out);
    if (rounds.tooLong) {
        return;
    }
    // At the end of its text each round passes on the "%" it still holds, which the next
    // round takes as the last byte of its own text.
    for (int round = 1; round <= kPlaceholderCount; ++round) {
        if ((pending & RoundBit(round)) != 0) {
            pending &= ~RoundBit(round);
            Pass(rounds, '%', round + 1, pending, out);
        }
    }
}

}  // namespace

std::optional<std::string> FillPlaceholders(std::string_view text, const RoundValues& values,
                                            std::size_t limit) {
    Rounds rounds{values, limit};
    Output counted;
    PassText(rounds, text, counted);
    if (rounds.tooLong) {
        return std::nullopt;
    }
    std::string result;
    result.reserve(counted.length);
    Output written{&result};
    PassText(rounds, text, written);
    return result;
}
