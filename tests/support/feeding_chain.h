#pragma once
// Parameters that fill each other's placeholders: "%2", "%3" and "%4" a thousand times
// each, so that round 3 of the plain rounds would hold 2 GB, and a fourth parameter that
// decides what is left of it ("" for nothing, so the result is short again).

#include <cstddef>
#include <string>
#include <string_view>

inline std::string Repeated(std::string_view text, std::size_t times) {
    std::string repeated;
    repeated.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        repeated.append(text);
    }
    return repeated;
}

// The chain as parameters on a command line, `fourth` written as it stands there.
inline std::string FeedingChain(std::string_view fourth) {
    return Repeated("%2", 1000) + " " + Repeated("%3", 1000) + " " + Repeated("%4", 1000) + " " +
           std::string(fourth);
}
