#pragma once
// What RegularFileExists found for one path: whether it names an existing file that is no
// directory, and, when the system could not answer, why. The launch sequence decides on
// `exists` alone; the rest is only traced. No Windows header here.

#include <cstdint>
#include <string>

struct FileTest {
    // True exactly when the path, used whole, names an existing file that is no directory.
    bool exists = false;
    // 0 when the system answered (a file, a directory). Otherwise the Windows error of the
    // failed query, and the system's text for it as the system gives it, "%1" and all (one
    // line; empty when the system has none, and for the errors that mean only that
    // nothing is there: MeansNothingThere).
    std::uint32_t error = 0;
    std::string errorText;
};
