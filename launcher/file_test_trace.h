#pragma once
// The trace line of a tested path that is not taken: "<subject> missing: <path>" when
// nothing is there (or a directory is), and, when the system could not tell,
// "<subject> could not be tested, error N (<system text>): <path>", the text's "%1"
// filled with the path, so a denied access or a network path that is gone is not
// read as a missing file.

#include <string>
#include <string_view>

#include "host/host_operations.h"

// `subject` is "marker" or "candidate"; `test` is what RegularFileExists answered for
// `path`, with `exists` false.
void TraceNotTaken(const HostOperations& host, std::string_view subject, const FileTest& test,
                   const std::string& path);
