#pragma once
// The one way a fuzz target reports a broken property: it names the property on stderr
// and aborts, so libFuzzer keeps the input as a crash artifact. Independent of NDEBUG.

#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}
